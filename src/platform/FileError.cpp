/*
 * Turns a recorded file failure into words and captures errno into a FileError. DescribeFileError
 * and FileErrorReason both switch on the error's kind and leave only System failures to the error
 * number; the first words common numbers itself through Reason, the second always uses the
 * system's text.
 */
#include "platform/FileError.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace sv2::platform {

namespace {

// What the system's error numbers mean to someone saving or opening a file. The system's own
// texts are kept for everything else, with a small first letter so they read inside a sentence.
std::string Reason(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
        return "no space left on the device";
    case EDQUOT:
        return "the disk quota is used up";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case ENOENT:
        return "no such file or folder";
    case EISDIR:
        return "it is a folder";
    case EROFS:
        return "the file system is mounted read-only";
    case ENAMETOOLONG:
        return "the name is too long";
    case EIO:
        return "input/output error";
    default:
        break;
    }
    std::string text = std::strerror(code);
    // Lowers the first letter only when the second is not also a capital, so "Invalid argument"
    // becomes "invalid argument" while a text opening with an acronym keeps it.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
        (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z')))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

const char* TypeName(unsigned type) {
    switch (type & S_IFMT) {
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFDIR:
        return "a folder";
    // A regular file would land here too, as it has no case of its own.
    default:
        return "something else";
    }
}

} // namespace

bool FileError::NotFound() const {
    // ENOTDIR counts as well: when a part of the path is a plain file, nothing can exist below it.
    return kind == Kind::System && (code == ENOENT || code == ENOTDIR);
}

std::string DescribeFileError(const FileError& error) {
    switch (error.kind) {
    case FileError::Kind::None:
        return "has no error";
    case FileError::Kind::NotRegular:
        return std::string("is ") + TypeName(error.fileType) + ", not a regular file";
    case FileError::Kind::ReadOnly:
        return "is read-only";
    case FileError::Kind::System:
        break;
    }
    return std::string(error.writing ? "cannot be written: " : "cannot be read: ") + Reason(error.code);
}

std::string FileErrorReason(const FileError& error) {
    switch (error.kind) {
    case FileError::Kind::None:
        return "No error";
    case FileError::Kind::NotRegular:
        return "Not a regular file";
    case FileError::Kind::ReadOnly:
        return "Read-only file";
    case FileError::Kind::System:
        break;
    }
    return std::strerror(error.code);
}

FileError SystemFileError(bool writing) {
    FileError error;
    error.kind = FileError::Kind::System;
    // errno holds only until another call changes it, so this function has to be called straight
    // after the failure, before any close or clean-up.
    error.code = errno;
    error.writing = writing;
    return error;
}

} // namespace sv2::platform
