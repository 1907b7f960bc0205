#pragma once
#include <QString>

#include <span>
#include <string>
#include <vector>

#include "QZ8005LIB/Types.h"
#include "employer/FrmDatos.h"

class QLabel;
class QLineEdit;

// An address page of the general data (2 to 4): read-only boxes of one record,
// each beside its caption, with the name and province of the municipality
// code in two labels.
class FrmDomicilio : public FrmDatos {
    Q_OBJECT

public:
    // One line of the page, from the top: its caption's text number and the
    // length of its box in characters; the province line (caption 117) has no
    // box, the line of the responsible's DNI a second box, the check letter.
    struct Linea {
        int texto;
        int largo = 0;
        int largoLetra = 0;
    };

    // The controls of an address page of its lines: captions Etiqueta_0 on,
    // boxes Dato_0 on, LblMUNICIPIO right of the municipality code box
    // (caption 116) and LblPROVINCIA on the province line.
    static std::vector<ui::ControlSpec> Controles_Domicilio(int piPagina, std::span<const Linea> lineas);

protected:
    FrmDomicilio(int piPagina, ui::ControlTable controles, std::span<const Linea> lineas, QWidget* parent);

    // The records of the selected entity (gsNIF, gsDiscri), read afresh: its
    // first TBBSDAGE row and its TBBSPECO row; an empty record when there is
    // none or it cannot be read, which is told.
    static QZ8005LIB::T_clsDG Datos_Entidad();
    static QZ8005LIB::T_clsPC Datos_Persona_Contacto();

    // Fills the boxes with the fields in order; right after the municipality
    // code box, its name and province.
    void Muestra_Campos(const std::vector<std::string>& campos);
    // Shows the name and province of a municipality code; both empty when the
    // code is empty or unknown or the auxiliary database cannot be read, which
    // is told.
    void Busca_Municipio(const QString& psCodigo);
    // Every box refuses typing and is left out of the Tab order; its text can
    // still be selected.
    void Bloquea_Datos();

    std::vector<QLineEdit*> Dato;
    std::vector<QLabel*> Etiqueta;
    QLabel* LblMUNICIPIO;
    QLabel* LblPROVINCIA;

private:
    // The data library answers alike for a row that is not there and for one
    // it cannot read: the row is read here, so that a failure is logged with
    // its cause and told.
    static void Comprueba_Registro(const char* psTabla, const char* psNif, const char* psDiscri);

    int municipio_ = -1;  // the municipality code box
};
