#pragma once
#include <QString>

class QLabel;
class QPushButton;

// Looks a municipality code up in TBBSMUNI of the auxiliary database (gsUbica +
// gsBaseAux) through the shared goADO: its name and province. False, with both
// emptied, when the database cannot be read (logged) or has no such code.
bool Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia);

// The look of the labels that show a municipality's name or province: bold,
// dark blue.
void Estilo_Municipio(QLabel* plEtiqueta);

// The small picture button beside a municipality code box that opens the
// picker: a search picture ("..." where the desktop has none), named as the
// code box's caption.
void Estilo_Boton_Municipio(QPushButton* pbBoton);
