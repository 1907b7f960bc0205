#pragma once
// The databases of the import tests, the auxiliary database beside them and a
// main window (not shown) with the general-data screens, through which a page
// opens the municipality picker.
#include <memory>

#include "employer/ConectaDatos.h"
#include "shell/MDIQZ05.h"
#include "support/ImportaFixture.h"

namespace qztest {

class AuxiliarFixture : public ImportaFixture {
protected:
    void SetUp() override {
        ImportaFixture::SetUp();
        gsBaseAux = "BASAX.MDB";
        Build(gsUbica + gsBaseAux, qzdata::auxiliarySql(), {}, gsClave);
        ventana = std::make_unique<MDIQZ05>();
        Conecta_Datos_Generales(*ventana);
    }

    void TearDown() override {
        // the window lets go of the shared objects when it goes: before the fixture's own
        ventana.reset();
        ImportaFixture::TearDown();
    }

    void Ejecuta_Aux(const std::string& sql) { Exec(gsUbica + gsBaseAux, sql, {}, gsClave); }

    std::unique_ptr<MDIQZ05> ventana;
};

}  // namespace qztest
