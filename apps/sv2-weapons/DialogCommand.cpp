// sv2-weapons dialog: a weapon's edit dialog run as the editor runs it, without a window. The
// dialog semantics (opening, actions, the enabling rules, OK, the name check of a new weapon) live
// in the dialogs layer (DialogScript.h); this file reads the arguments and the list and writes the
// list back.
#include "Commands.h"
#include "Options.h"

#if defined(SV2_WITH_DIALOGS)
#include "dialogs/DialogScript.h"
#include "files/PathUtils.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"
#endif

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sv2::cli {

namespace {

constexpr std::string_view kCommand = "sv2-weapons dialog";
constexpr std::string_view kUsage =
    "usage: sv2-weapons dialog show FILE NAME [--json]\n"
    "       sv2-weapons dialog edit FILE NAME [ACTION...] [-o OUT]\n"
    "       sv2-weapons dialog new FILE TYPE [ACTION...] [-o OUT]\n"
    "  FILE    a weapon list file (WeaponData.dat) or a weapon list INI file\n"
    "  NAME    the weapon's Type (exactly, else ignoring case)\n"
    "  TYPE    0-7, or Bomb, Missile, Cruise Missile, Rocket Pod, Gun Pod, Fuel Tank, Weapons Rack,\n"
    "          Misc. Store\n"
    "  ACTION  ID=TEXT, ID a control's id or label: a box gets TEXT typed, a check box is set to 0\n"
    "          or 1, a list selects entry index TEXT; then OK is pressed\n"
    "  OUT     where the list is written (default FILE): .dat a list file, .ini a list INI file\n"
    "exit status: 1 no such weapon or a file error, 2 usage or an unknown or disabled control,\n"
    "  3 OK refused a box's text, 4 a new weapon's name is taken\n";

} // namespace

#if defined(SV2_WITH_DIALOGS)

namespace {

enum class Mode { Show, Edit, New };

// The parsed command line. Actions stay raw ID=TEXT words in the order typed, an unset out means
// FILE is written back, and json can only become true in Show mode.
struct Request {
    Mode mode = Mode::Show;
    std::string file;
    std::string subject; // NAME or TYPE
    std::vector<std::string> actions;
    std::optional<std::string> out;
    bool json = false;
};

// Returns the status it is given, so a caller can report and leave in one statement. The command
// name is a string_view, hence the explicit length for %.*s.
int Fail(int status, const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(), what.c_str());
    return status;
}

// The words after the mode. An error is reported here; its exit status comes back.
std::optional<int> ParseWords(const Arguments& args, Request& request) {
    std::vector<std::string> positional;
    // Starts at 1 because args[0] is the mode word. The caller must have set request.mode already,
    // since the option tests below depend on it.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The mode is part of the test, so -o with show, or --json with edit or new, falls through
        // to the IsOption branch instead of being silently ignored.
        if (word == "-o" && request.mode != Mode::Show) {
            // A second -o is refused rather than overriding the first. The ++i below consumes the
            // next word whatever it looks like, so an OUT that begins with a dash is taken as a
            // name.
            if (i + 1 >= args.size() || request.out)
                return UsageError(kCommand, "-o needs one OUT", kUsage);
            request.out = args[++i];
        } else if (word == "--json" && request.mode == Mode::Show) {
            request.json = true;
        } else if (IsOption(word)) {
            return UnknownOption(kCommand, word, kUsage);
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() < 2)
        return UsageError(
            kCommand, request.mode == Mode::New ? "expects FILE and TYPE" : "expects FILE and NAME", kUsage);
    request.file = positional[0];
    request.subject = positional[1];
    // Safe only after the size check above. FILE NAME A=1 B=2 leaves the two actions A=1 and B=2;
    // FILE NAME alone leaves none, which edit and new accept.
    request.actions.assign(positional.begin() + 2, positional.end());
    if (request.mode == Mode::Show && !request.actions.empty())
        return UsageError(kCommand, "show takes no actions", kUsage);
    return std::nullopt;
}

// Writes the list in the chosen format and reports a failure itself, so the caller only picks the
// exit status. The internal path is used for writing, the host spelling for messages.
bool WriteList(const std::u16string& path, const std::string& host, bool binary, weapons::WeaponList& list) {
    platform::FileError why;
    const bool written = binary ? weapons::WriteWeaponListFile(path, list, &why) != 0
                                : weapons::WriteWeaponIniFile(path, list, &why) != 0;
    if (written)
        return true;
    // Read-only has its own wording, so it is tested before the general case. The last branch
    // covers a writer that failed without recording a reason in why.
    if (why.kind == platform::FileError::Kind::ReadOnly)
        Fail(1, host + " is read-only; it was left as it was");
    else if (why)
        Fail(1, host + " " + platform::DescribeFileError(why) + " (the old file, if any, is unchanged)");
    else
        Fail(1, host + " cannot be written (the old file, if any, is unchanged)");
    return false;
}

// The dialog's controls one per line: id, label, value, and whether it is disabled.
void PrintText(const dialogs::EditDialog& dialog) {
    const dialogs::Enabling enabled = dialog.Enabled();
    std::printf("%s\n", platform::Utf16ToUtf8(dialog.Caption()).c_str());
    for (const dialogs::ControlSpec* spec : dialog.Template().Controls()) {
        // Built by appending: GCC 12 wrongly warns (-Wrestrict) when an optimised build assigns a
        // literal to a string or puts one before it.
        std::string value;
        // The state is checked against both ends before it indexes the entries. With three
        // entries, state 2 prints the index and its text, while -1 or 3 prints "-1 (none)".
        if (spec->kind == dialogs::ControlKind::List) {
            const int index = dialog.Values().State(spec->id);
            if (index >= 0 && static_cast<std::size_t>(index) < spec->entries.size())
                value.append(std::to_string(index))
                    .append(" ")
                    .append(platform::Utf16ToUtf8(spec->entries[static_cast<std::size_t>(index)]));
            else
                value.append("-1 (none)");
        } else if (spec->kind == dialogs::ControlKind::Check) {
            value.push_back(dialog.Values().Checked(spec->id) ? '1' : '0');
        } else {
            value.append("\"").append(platform::Utf16ToUtf8(dialog.Values().Text(spec->id))).append("\"");
        }
        const std::u16string_view label = spec->label.empty() ? spec->rowLabel : spec->label;
        // Columns are separated by tabs, and the fourth one exists only for a disabled control, so
        // a reader of this output must not expect a fixed column count.
        std::printf("%d\t%s\t%s%s\n", static_cast<int>(spec->id.number), platform::Utf16ToUtf8(label).c_str(),
                    value.c_str(), enabled.IsEnabled(spec->id) ? "" : "\t(disabled)");
    }
}

} // namespace

// Runs in a fixed order: arguments, output name, loading, dialog, writing. Each stage returns on
// failure, so the list reaches the disk only when all the earlier ones succeeded.
int RunDialog(const Arguments& args) {
    // Every word is searched for a help option before the mode is looked at, so help works after
    // an unknown mode or with FILE missing.
    for (const std::string& word : args) {
        if (IsHelpOption(word))
            return ShowHelp(kUsage);
    }
    if (args.empty())
        return UsageError(kCommand, "expects show, edit or new", kUsage);
    Request request;
    if (args[0] == "show")
        request.mode = Mode::Show;
    else if (args[0] == "edit")
        request.mode = Mode::Edit;
    else if (args[0] == "new")
        request.mode = Mode::New;
    else if (IsOption(args[0]))
        return UnknownOption(kCommand, args[0], kUsage);
    else
        return UsageError(kCommand, "unknown mode '" + args[0] + "' (show, edit or new)", kUsage);
    if (const std::optional<int> status = ParseWords(args, request))
        return *status;

    // The kind of the output is known before anything is read, so a wrong name costs nothing.
    const std::string outHost = request.out.value_or(request.file);
    const std::u16string out = platform::ToInternalPath(outHost);
    const bool binary = files::HasExtension(out, u"dat");
    // Show writes nothing and is exempt. For the others the name tested is OUT or, without -o,
    // FILE itself, so a list file with another extension can be edited only when -o is given.
    if (request.mode != Mode::Show && !binary && !files::HasExtension(out, u"ini"))
        return UsageError(kCommand, outHost + " must end in .dat or .ini (or give -o OUT)", kUsage);

    weapons::WeaponList list;
    const weapons::ListInputResult input =
        weapons::LoadWeaponListInput(platform::ToInternalPath(request.file), list);
    // Warnings are printed before the ok test, so they also appear when the load fails and can
    // help explain the error.
    for (const std::string& warning : input.warnings)
        std::fprintf(stderr, "%.*s: %s: warning: %s\n", static_cast<int>(kCommand.size()), kCommand.data(),
                     request.file.c_str(), warning.c_str());
    if (!input.ok)
        return Fail(1, request.file + " " + input.error);

    const std::u16string subject = platform::Utf8ToUtf16(request.subject);
    dialogs::ScriptResult result;
    switch (request.mode) {
    case Mode::Show: {
        // This case returns from inside the switch and so cannot reach WriteList. The dialog is
        // dereferenced only after Ok() has been checked.
        const dialogs::OpenedDialog opened = dialogs::OpenWeaponDialog(list, subject);
        if (!opened.result.Ok())
            return Fail(opened.result.status, opened.result.message);
        if (request.json)
            std::printf("%s\n", dialogs::DialogJson(*opened.dialog).c_str());
        else
            PrintText(*opened.dialog);
        // Output is buffered, so a failed write, to a full disk for example, may only show up at
        // the flush; it then becomes exit status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    case Mode::Edit:
        // The script works on the list in memory. When it is refused, its own status becomes the
        // exit status and the function returns before WriteList, leaving the file as it was.
        result = dialogs::EditWeapon(list, subject, request.actions);
        break;
    case Mode::New:
        // New passes the subject as the UTF-8 word, because here it is a TYPE and not a weapon
        // name; show and edit use the UTF-16 form.
        result = dialogs::NewWeapon(list, request.subject, request.actions);
        break;
    }
    if (!result.Ok())
        return Fail(result.status, result.message);
    return WriteList(out, outHost, binary, list) ? 0 : 1;
}

#else

// A build without the dialogs layer (it is read with the Qt layers) has no dialogs to run.
int RunDialog(const Arguments& args) {
    // Help still prints the full usage in this build; any other command line, even a valid one,
    // ends in the usage error below.
    for (const std::string& word : args) {
        if (IsHelpOption(word))
            return ShowHelp(kUsage);
    }
    return UsageError(kCommand, "this build has no edit dialogs", kUsage);
}

#endif

} // namespace sv2::cli
