#include "Textos.h"

#include <QHash>

#include "ModVar.h"

namespace {

struct Texto {
    int n;
    const char* castellano;
    const char* euskera;
};

// The texts of the first-run and chooser dialogs.
constexpr Texto kTextos[] = {
    {258, "LOCAL: Seleccione esta opción cuando los datos de la solicitud estén ubicados en su equipo.",
     "TOKIKOA: Hautatu aukera hau eskabideko datuak zure ekipoan kokatuta daudenean."},
    {259,
     "RED: Seleccione esta opción cuando su equipo se encuentre en RED y los datos de la solicitud estén "
     "ubicados en un equipo distinto al suyo.",
     "SAREA: Hautatu aukera hau zure ekipoa SAREAN dagoenean eta eskabideko datuak zurea ez den beste ekipo "
     "baten kokatuta daudenean."},
    {260, "Ubicación de los datos:", "Datuen kokapena:"},
    {263, "Seleccione la unidad, el directorio y el fichero (MDB) de la entidad que desea importar.",
     "Inportatu nahi duzun erakundeko unitatea, direktorioa eta fitxategia (MDB)  hautatu."},
    {264, "Seleccione la ubicación en la se hallan las bases de datos.", "Hautatu datu baseek duten kokapena."},
    {265, "Configuración de la ubicación de archivos de la aplicación de solicitudes.",
     "Configuración de la ubicación de archivos de la aplicación de solicitudes._E"},
    {6001, "Datos incompletos.", "Datuak ez daude osorik."},
    {9013, "Aceptar", "Onartu"},
    {9014, "Pantalla principal", "Pantaila nagusia"},
    {9017, "Cancelar", "Ezeztatu"},
};

QString textoIncorporado(int id)
{
    static const QHash<int, QString> tabla = [] {
        QHash<int, QString> t;
        for (const Texto& x : kTextos) {
            t.insert(10000 + x.n, QString::fromUtf8(x.castellano));
            t.insert(20000 + x.n, QString::fromUtf8(x.euskera));
        }
        return t;
    }();
    return tabla.value(id);
}

FuenteTextos& fuente()
{
    static FuenteTextos f;
    return f;
}

}  // namespace

QString Texto_Id(int id)
{
    const FuenteTextos& f = fuente();
    return f ? f(id) : textoIncorporado(id);
}

QString Carga_Texto(int n)
{
    return Texto_Id(giIdioma * 10000 + n);
}

void Cambia_Fuente_Textos(FuenteTextos nueva)
{
    fuente() = std::move(nueva);
}
