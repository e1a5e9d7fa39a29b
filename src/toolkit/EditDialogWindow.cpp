#include "toolkit/EditDialogWindow.h"

#include "dialogs/DialogAccessibility.h"
#include "framework/MessageBoxes.h"
#include "toolkit/DialogPlacements.h"
#include "toolkit/DigitsOrNoneValidator.h"
#include "toolkit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace sv2::toolkit {

namespace {

constexpr std::u16string_view kMessageCaption = u"Sky Vane 2 Weapons Editor";

// One line of a group: a label (or none) and the controls that follow it.
struct Row {
    std::u16string_view label;
    std::vector<const dialogs::ControlSpec*> controls;
};

bool IsCheck(const dialogs::ControlSpec* spec) {
    return spec->kind == dialogs::ControlKind::Check;
}

std::vector<Row> RowsOf(const dialogs::DialogGroup& group) {
    std::vector<Row> rows;
    bool pairing = false; // the last row holds one check box that a second one may join
    for (const dialogs::ControlSpec* spec : group.controls) {
        if (IsCheck(spec)) {
            // Check boxes carry their own text and stand two to a row, which keeps long lists of
            // them (nations, guidance options) from making the dialog taller than the screen.
            if (pairing) {
                rows.back().controls.push_back(spec);
                pairing = false;
            } else {
                rows.push_back({{}, {spec}});
                pairing = true;
            }
            continue;
        }
        pairing = false;
        if (!spec->label.empty() || !spec->rowLabel.empty() || rows.empty() ||
            IsCheck(rows.back().controls.back()))
            rows.push_back({spec->label, {}});
        if (spec->label.empty() && !spec->rowLabel.empty())
            rows.back().label = spec->rowLabel;
        rows.back().controls.push_back(spec);
    }
    return rows;
}

// The first group of each column when the groups, in order, are cut into the fewest columns no
// taller than limit (a group taller than that stands alone), the tallest column as short as it can be.
std::vector<int> BalancedColumns(const std::vector<int>& heights, int limit) {
    const int n = static_cast<int>(heights.size());
    if (n == 0)
        return {0};
    auto height = [&](int from, int to) {
        int sum = 0;
        for (int i = from; i < to; ++i)
            sum += heights[static_cast<std::size_t>(i)];
        return sum;
    };
    for (int columns = 1; columns <= n; ++columns) {
        // best[k][i]: the smallest tallest column when the first i groups fill k columns.
        constexpr int kNone = 1 << 29;
        std::vector<std::vector<int>> best(static_cast<std::size_t>(columns) + 1,
                                           std::vector<int>(static_cast<std::size_t>(n) + 1, kNone));
        std::vector<std::vector<int>> cut = best;
        best[0][0] = 0;
        for (int k = 1; k <= columns; ++k) {
            for (int i = 1; i <= n; ++i) {
                for (int j = k - 1; j < i; ++j) {
                    const int prev = best[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)];
                    if (prev == kNone)
                        continue;
                    const int tallest = std::max(prev, height(j, i));
                    if (tallest < best[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]) {
                        best[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = tallest;
                        cut[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = j;
                    }
                }
            }
        }
        const int tallest = best[static_cast<std::size_t>(columns)][static_cast<std::size_t>(n)];
        const int tallestGroup = *std::max_element(heights.begin(), heights.end());
        if (tallest <= std::max(limit, tallestGroup) || columns == n) {
            std::vector<int> starts(static_cast<std::size_t>(columns));
            int i = n;
            for (int k = columns; k >= 1; --k) {
                i = cut[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
                starts[static_cast<std::size_t>(k - 1)] = i;
            }
            return starts;
        }
    }
    return {0};
}

} // namespace

EditDialogWindow::EditDialogWindow(dialogs::EditDialog& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog) {
    setWindowTitle(ToQString(dialog.Caption()));
    Build();
    MakeAccessible();
    ShowValues();
    RestoreDialogPlacement(*this, PlacementKind());
}

QWidget* EditDialogWindow::Control(dialogs::ControlId id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void EditDialogWindow::Build() {
    const dialogs::DialogTemplate& dialogTemplate = m_dialog.Template();
    std::vector<const dialogs::DialogGroup*> ordered;
    for (const dialogs::DialogGroup& group : dialogTemplate.Groups())
        ordered.push_back(&group);
    // The groups in the template's reading order: column by column, top to bottom.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const dialogs::DialogGroup* a, const dialogs::DialogGroup* b) { return a->column < b->column; });
    std::vector<QGroupBox*> boxes;
    // Wide enough for what a number box shows ("%g", six digits) and no wider.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0.000000")) + 6;

    for (const dialogs::DialogGroup* groupPointer : ordered) {
        const dialogs::DialogGroup& group = *groupPointer;
        auto* box = new QGroupBox(ToQString(group.title), this);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(1);
        grid->setContentsMargins(5, 3, 5, 3);
        const std::vector<Row> rows = RowsOf(group);
        std::size_t widest = 1;
        for (const Row& row : rows)
            widest = std::max(widest, row.controls.size());
        // A position grid spreads its rows over side-by-side blocks of at most 16 rows, and any
        // group of more than 32 rows over two blocks, so no group is taller than the screen.
        const int rowCount = static_cast<int>(rows.size());
        const int blocks = group.gridColumns > 1 ? std::clamp((rowCount + 15) / 16, 1, group.gridColumns)
                                                 : (rowCount > 32 ? 2 : 1);
        const int perBlock = (static_cast<int>(rows.size()) + blocks - 1) / blocks;
        const int blockWidth = static_cast<int>(widest) + 1;
        const int headRows = group.columnHeads.empty() ? 0 : 1;
        if (headRows) {
            for (int b = 0; b < blocks; ++b) {
                for (std::size_t h = 0; h < group.columnHeads.size(); ++h) {
                    auto* head = new QLabel(ToQString(group.columnHeads[h]), box);
                    head->setAlignment(Qt::AlignCenter);
                    grid->addWidget(head, 0, b * blockWidth + 1 + static_cast<int>(h));
                }
            }
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const int block = static_cast<int>(r) / std::max(1, perBlock);
            const int line = headRows + static_cast<int>(r) % std::max(1, perBlock);
            const int first = block * blockWidth;
            QLabel* label = nullptr;
            if (!row.label.empty()) {
                label = new QLabel(ToQString(row.label), box);
                grid->addWidget(label, line, first);
            }
            for (std::size_t i = 0; i < row.controls.size(); ++i) {
                const dialogs::ControlSpec& spec = *row.controls[i];
                QWidget* widget = nullptr;
                switch (spec.kind) {
                case dialogs::ControlKind::Text:
                case dialogs::ControlKind::Integer:
                case dialogs::ControlKind::Number: {
                    auto* edit = new QLineEdit(box);
                    if (spec.kind == dialogs::ControlKind::Text) {
                        if (spec.field.kind == weapons::FieldKind::Text && spec.field.count > 1)
                            edit->setMaxLength(spec.field.count - 1);
                        edit->setMinimumWidth(boxWidth * 9 / 5);
                    } else {
                        edit->setFixedWidth(boxWidth);
                    }
                    if (spec.digitsOnly)
                        edit->setValidator(new DigitsOrNoneValidator(edit));
                    const dialogs::ControlId id = spec.id;
                    connect(edit, &QLineEdit::textEdited, this,
                            [this, id](const QString& text) { m_dialog.Values().SetText(id, ToU16(text)); });
                    widget = edit;
                    break;
                }
                case dialogs::ControlKind::Check: {
                    auto* check = new QCheckBox(ToQString(spec.label), box);
                    const dialogs::ControlId id = spec.id;
                    connect(check, &QCheckBox::clicked, this, [this, id](bool checked) {
                        m_dialog.Values().SetState(id, checked ? 1 : 0);
                        ApplyEnabled();
                    });
                    widget = check;
                    break;
                }
                case dialogs::ControlKind::List: {
                    auto* list = new QComboBox(box);
                    for (std::u16string_view entry : spec.entries)
                        list->addItem(ToQString(entry));
                    const dialogs::ControlId id = spec.id;
                    connect(list, &QComboBox::activated, this, [this, id](int index) {
                        m_dialog.Values().SetState(id, index);
                        ApplyEnabled();
                    });
                    widget = list;
                    break;
                }
                }
                widget->setObjectName(QStringLiteral("control%1").arg(spec.id.number));
                if (spec.kind == dialogs::ControlKind::Check && row.label.empty()) {
                    // Two check boxes share a row: the first over the label column, the second
                    // over the boxes.
                    if (i == 0)
                        grid->addWidget(widget, line, first, 1, row.controls.size() > 1 ? 1 : blockWidth);
                    else
                        grid->addWidget(widget, line, first + 1, 1, blockWidth - 1);
                } else
                    // A lone box of a row may take the width of a row of boxes (a text box does).
                    grid->addWidget(widget, line, first + 1 + static_cast<int>(i), 1,
                                    row.controls.size() == 1 ? blockWidth - 1 : 1, Qt::AlignLeft);
                m_controls.emplace(spec.id, widget);
                if (label && i == 0) {
                    label->setBuddy(widget);
                    m_labels.emplace(spec.id, label);
                }
            }
        }
        grid->setColumnStretch(grid->columnCount(), 1);
        boxes.push_back(box);
    }

    // The groups keep their reading order and are cut into as few columns as fit a 768-pixel screen
    // (with the title bar and the buttons), each cut chosen so the tallest column is as short as
    // it can be.
    constexpr int kColumnHeight = 690;
    std::vector<int> heights;
    for (QGroupBox* box : boxes)
        heights.push_back(box->sizeHint().height() + 6);
    const std::vector<int> starts = BalancedColumns(heights, kColumnHeight);
    // The groups sit on a page of their own, which a dialog bigger than the screen scrolls.
    auto* page = new QWidget(this);
    auto* body = new QHBoxLayout(page);
    body->setContentsMargins(0, 0, 0, 0);
    for (std::size_t c = 0; c < starts.size(); ++c) {
        auto* column = new QVBoxLayout;
        const std::size_t end =
            c + 1 < starts.size() ? static_cast<std::size_t>(starts[c + 1]) : boxes.size();
        for (std::size_t g = static_cast<std::size_t>(starts[c]); g < end; ++g)
            column->addWidget(boxes[g]);
        column->addStretch(1);
        body->addLayout(column);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditDialogWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(page);
    outer->addWidget(buttons);
    FitToScreen(*page, *outer);
}

void EditDialogWindow::MakeAccessible() {
    auto* buttons = findChild<QDialogButtonBox*>();
    // The letters OK and Cancel answer to stay theirs.
    std::u16string reserved;
    for (QAbstractButton* button : buttons->buttons()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size())
            reserved += static_cast<char16_t>(text[amp + 1].toLower().unicode());
    }
    const dialogs::DialogAccess access = dialogs::MakeDialogAccess(m_dialog.Template(), reserved);
    for (const dialogs::ControlSpec* spec : m_dialog.Template().Controls()) {
        QWidget* widget = Control(spec->id);
        if (!widget)
            continue;
        if (const auto name = access.names.find(spec->id); name != access.names.end())
            widget->setAccessibleName(ToQString(name->second));
        const std::u16string_view text = dialogs::LabelTextOf(*spec);
        if (text.empty())
            continue;
        const auto mnemonic = access.mnemonics.find(spec->id);
        const QString shown = ToQString(dialogs::WithMnemonic(
            text, mnemonic == access.mnemonics.end() ? std::u16string_view::npos : mnemonic->second));
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setText(shown);
        else if (const auto label = m_labels.find(spec->id); label != m_labels.end())
            static_cast<QLabel*>(label->second)->setText(shown);
    }

    // Tab goes through the groups as they are laid out, column by column, each top to bottom and
    // each row left to right, then to OK and Cancel. The scrolling page is no stop of its own: the
    // focused box is scrolled into view.
    std::vector<const dialogs::DialogGroup*> ordered;
    for (const dialogs::DialogGroup& group : m_dialog.Template().Groups())
        ordered.push_back(&group);
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const dialogs::DialogGroup* a, const dialogs::DialogGroup* b) { return a->column < b->column; });
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (!next)
            return;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const dialogs::DialogGroup* group : ordered) {
        for (const dialogs::ControlSpec* spec : group->controls)
            chain(Control(spec->id));
    }
    chain(buttons->button(QDialogButtonBox::Ok));
    chain(buttons->button(QDialogButtonBox::Cancel));
    if (m_scroll)
        m_scroll->setFocusPolicy(Qt::NoFocus);
}

void EditDialogWindow::FitToScreen(QWidget& page, QVBoxLayout& outer) {
    // The room a window has on its screen, less its title bar and borders: the window system adds
    // them only once it is shown, so their size is a guess.
    constexpr int kBorder = 4;
    const QRect available = screen()->availableGeometry();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room(available.width() - 2 * kBorder, available.height() - titleBar - 2 * kBorder);
    const QSize wanted = sizeHint();
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;

    // Too big (a small screen, or large scaling): the page scrolls, and OK and Cancel stay below
    // it, always in view.
    const QSize pageSize = page.sizeHint();
    const QSize around = wanted - pageSize; // the margins, the spacing and the buttons
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page grows with the window but never packs its groups tighter than they were laid out.
    page.setMinimumSize(pageSize);
    // The layout hands back the item that held the page; it is ours to free.
    const std::unique_ptr<QLayoutItem> pageItem(outer.replaceWidget(&page, scroll));
    scroll->setWidget(&page);
    m_scroll = scroll;

    // As big as the page with the scroll bars it needs, as far as the screen allows.
    const QSize view = room - around;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    bool vertical = pageSize.height() > view.height();
    const bool horizontal = pageSize.width() + (vertical ? bar : 0) > view.width();
    vertical = vertical || pageSize.height() + (horizontal ? bar : 0) > view.height();
    const QSize shown(std::min(pageSize.width() + (vertical ? bar : 0), view.width()),
                      std::min(pageSize.height() + (horizontal ? bar : 0), view.height()));
    resize(shown + around);
}

void EditDialogWindow::ShowValues() {
    const dialogs::DialogValues& values = m_dialog.Values();
    for (const auto& [id, widget] : m_controls) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(ToQString(values.Text(id)));
            edit->setCursorPosition(0); // a long name shows its start
        } else if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setChecked(values.Checked(id));
        else if (auto* list = qobject_cast<QComboBox*>(widget))
            list->setCurrentIndex(values.State(id));
    }
    ApplyEnabled();
}

void EditDialogWindow::ApplyEnabled() {
    const dialogs::Enabling enabled = m_dialog.Enabled();
    for (const auto& [id, widget] : m_controls) {
        const bool on = !enabled.Governs(id) || enabled.IsEnabled(id);
        widget->setEnabled(on);
        if (const auto label = m_labels.find(id); label != m_labels.end())
            label->second->setEnabled(on);
    }
}

void EditDialogWindow::accept() {
    if (const auto error = m_dialog.Transfer()) {
        framework::ShowWarningBox(static_cast<QWidget*>(this), kMessageCaption, u"%s",
                                  std::u16string(error->message));
        if (auto* edit = qobject_cast<QLineEdit*>(Control(error->controlId))) {
            if (m_scroll) {
                // ensureWidgetVisible would bring only a line edit's text cursor into view: the
                // whole box is wanted, with some room around it (Qt's 50 pixels) for its label.
                const QPoint centre = edit->mapTo(m_scroll->widget(), edit->rect().center());
                m_scroll->ensureVisible(centre.x(), centre.y(), edit->width() / 2 + 50,
                                        edit->height() / 2 + 50);
            }
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
        return;
    }
    QDialog::accept();
}

// ---- placement: one per weapon type for the run ----

QString EditDialogWindow::PlacementKind() const {
    return QStringLiteral("edit-%1").arg(m_dialog.WeaponType());
}

void EditDialogWindow::done(int result) {
    // While it is still shown: a dialog that was never shown has no placement to keep.
    RememberDialogPlacement(*this, PlacementKind());
    QDialog::done(result);
}

} // namespace sv2::toolkit
