#pragma once
#include <QString>

class QLabel;
class QPushButton;

// What a code lookup in the code tables found.
enum class Consulta { Hallado, NoExiste, Ilegible };

// The file of the code tables (municipalities, activities): the auxiliary
// database, gsUbica + gsBaseAux.
QString Fichero_Codigos();
// Tells the user that the code tables could not be read, so that a code
// cannot be told to exist or not (text 5044 under title piTitulo, the file
// named).
void Avisa_Codigos_Ilegibles(int piTitulo);

// Looks a municipality code up in TBBSMUNI of the code tables' file through the
// shared goADO: its name and province. Both are emptied when the file has no
// such code (NoExiste) or cannot be read (Ilegible, logged with its cause).
Consulta Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia);

// The look of the labels that show a municipality's name or province: bold,
// dark blue.
void Estilo_Municipio(QLabel* plEtiqueta);

// The small picture button beside a municipality code box that opens the
// picker: a search picture ("..." where the desktop has none), named as the
// code box's caption.
void Estilo_Boton_Municipio(QPushButton* pbBoton);
