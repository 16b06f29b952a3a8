/*
 * Turns failed system calls into exceptions whose German text is ready for a code page 437 screen.
 * A caller passes the operation, the DOS name and the errno value to throwSystemError, which gets
 * the cause from reasonFor and throws an Error holding the parts separately and joined in what().
 * The number travels along as code(), so a catcher can branch on it without comparing text.
 */
#include "dos/errors.h"

#include <cerrno>
#include <utility>

#include "dos/cp437.h"

namespace dos {

// The base class is initialised before the members, so the message is built while the three
// strings are still whole; only then are they moved from.
Error::Error(std::string operation, std::string name, std::string reason, int code)
    : std::runtime_error(operation + " " + name + ": " + reason),
      operation_(std::move(operation)),
      name_(std::move(name)),
      reason_(std::move(reason)),
      code_(code) {}

namespace {

// The causes a program run can meet, in German as the screens speak; any other errno
// value keeps its number.
const char* germanReason(int errnoValue) {
    // These literals are not yet in code page 437, so they must pass through cp437() before being
    // shown. On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP; adding either as a
    // further case would be a duplicate label.
    switch (errnoValue) {
        case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
        case ENOTDIR: return "Pfad nicht gefunden";
        case EACCES:
        case EPERM: return "Zugriff verweigert";
        case ENOSPC:
        case EDQUOT: return "Datenträger voll";
        case EFBIG:
        case EOVERFLOW: return "Datei zu groß";
        case EROFS: return "Laufwerk schreibgeschützt";
        case EIO: return "Lesefehler";
        case EEXIST: return "Datei oder Verzeichnis existiert bereits";
        case EISDIR: return "Ist ein Verzeichnis";
        case ENOTEMPTY: return "Verzeichnis nicht leer";
        case ENAMETOOLONG: return "Name zu lang";
        case EINVAL: return "Ungültiger Name";
        case EILSEQ: return "Ungültiges Zeichen im Namen";
        case ELOOP: return "Zu viele Verweise";
        case EMLINK: return "Zu viele Verknüpfungen";
        case EMFILE:
        case ENFILE: return "Zu viele offene Dateien";
        case ENOMEM:
        case ENOBUFS: return "Zu wenig Speicher";
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return "Laufwerk nicht bereit";
        case EBUSY:
        case ETXTBSY: return "Datei wird benutzt";
        case EXDEV: return "Anderes Laufwerk";
        case EPIPE: return "Empfänger geschlossen";
        case EAGAIN: return "Vorübergehend nicht verfügbar";
        case EINTR: return "Unterbrochen";
        case EBADF: return "Datei nicht geöffnet";
        case ESPIPE: return "Nicht positionierbar";
        case ENOTTY: return "Kein Terminal";
        case ENOTSUP:
        case ENOSYS: return "Nicht unterstützt";
        case ENOLCK: return "Keine Sperre möglich";
        case ETIMEDOUT: return "Zeitüberschreitung";
        case ESTALE:
        case ENOTCONN:
        case ECONNRESET:
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTUNREACH: return "Netzlaufwerk nicht erreichbar";
        case EUCLEAN:
        case EBADMSG: return "Dateisystem beschädigt";
        // Null tells reasonFor to fall back to the number.
        default: return nullptr;
    }
}

}  // namespace

namespace op {
// Each name is converted on the first call and kept until the program ends, so the returned
// reference stays valid and no other file's static initialisation has to run first.
const std::string& read() { static const std::string name = cp437("Lesen"); return name; }
const std::string& write() { static const std::string name = cp437("Schreiben"); return name; }
const std::string& create() { static const std::string name = cp437("Anlegen"); return name; }
const std::string& remove() { static const std::string name = cp437("Löschen"); return name; }
const std::string& rename() { static const std::string name = cp437("Umbenennen"); return name; }
}  // namespace op

// ENOENT gives the listed text, while an unlisted value such as 33 gives "Systemfehler 33".
std::string reasonFor(int errnoValue) {
    if (const char* reason = germanReason(errnoValue)) return cp437(reason);
    return cp437("Systemfehler ") + std::to_string(errnoValue);
}

void throwSystemError(const std::string& operation, const std::string& name, int errnoValue) {
    throw Error(operation, name, reasonFor(errnoValue), errnoValue);
}

}  // namespace dos
