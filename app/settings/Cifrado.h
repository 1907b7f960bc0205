#pragma once
#include <QString>

// The cipher of the database password stored in the settings file, and the
// installation's key file of that cipher.

// The installation's cipher key of the stored password lives in a file of its
// own beside the program, readable by its owner alone.
inline constexpr const char* kFicheroClave = "QZ8005.key";
QString Fichero_Clave();

// The cipher key read from that file (its first line); "" when it cannot be read.
QString Lee_Clave_Cifrado(const QString& psFichero = Fichero_Clave());

// The key file as read: the key, or why there is none.
struct Lectura_Clave {
    enum Fallo { Ninguno, Falta, Vacio, Ilegible, No_Valido };
    QString clave;
    Fallo fallo = Ninguno;
    QString causa;  // for the log: what the file system or the check said
};
// A key of fewer than two characters, or holding control characters or bytes
// that are not UTF-8, is no key the installation makes.
Lectura_Clave Lee_Fichero_Clave(const QString& psFichero);

// The program's additive cipher of the stored database password, on Windows-1252
// codes: mode 1 enciphers, mode 2 deciphers; any other mode, an empty text or an
// empty key give "".
QString Cifra_Descifra(const QString& psClave, const QString& psTexto, double pdModo);
