/*
 * Error numbers get their message texts here, and errno values get error numbers. Raise throws
 * com::Error carrying a number together with the text Text gives for it, so a caller catching it
 * sees both.
 */
#include "Errors.h"

#include <cerrno>

#include "com/Error.h"

namespace Ordoxa3::err {

std::string Text(long number) {
    switch (number) {
    case InvalidCall: return "Invalid procedure call or argument";
    case Overflow: return "Overflow";
    case OutOfMemory: return "Out of memory";
    case SubscriptOutOfRange: return "Subscript out of range";
    case BadFileNumber: return "Bad file name or number";
    case FileNotFound: return "File not found";
    case DeviceIO: return "Device I/O error";
    case DiskFull: return "Disk full";
    case BadRecordNumber: return "Bad record number";
    case PermissionDenied: return "Permission denied";
    case PathFileAccess: return "Path/File access error";
    case PathNotFound: return "Path not found";
    case CannotCreateObject: return "ActiveX component can't create object";
    // Any number not listed, including the library's own numbers, gets this general text.
    default: return "Application-defined or object-defined error";
    }
}

void Raise(long number) {
    throw com::Error(number, Text(number));
}

// ENOENT maps to FileNotFound here; a caller that wants PathNotFound has to map it before calling
// this.
long FromErrno(int e) {
    switch (e) {
    case ENOENT: return FileNotFound;
    case ENOTDIR: return PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return PathFileAccess;
    case EBUSY:
    case ETXTBSY: return PermissionDenied;
    case ENOMEM: return OutOfMemory;
    case ENOSPC: return DiskFull;
    // Any errno not listed, zero included, becomes DeviceIO.
    default: return DeviceIO;
    }
}

}  // namespace Ordoxa3::err
