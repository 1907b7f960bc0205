#pragma once
#include "com/Result.h"

// Numbers of the errors that the report layer raises (com::Error). A database
// that will not open raises the data layer's own number.
namespace report::err {

constexpr long SinPlantilla = com::hr(0x80045001);        // no template loaded
constexpr long PlantillaNoExiste = com::hr(0x80045002);   // template file missing
constexpr long PlantillaIlegible = com::hr(0x80045003);   // template file cannot be read
constexpr long PlantillaNoValida = com::hr(0x80045004);   // not a template of ours, or faulty
constexpr long IndiceTabla = com::hr(0x80045005);         // data file beyond the report's tables
constexpr long FormulaNoValida = com::hr(0x80045006);     // formula badly written
constexpr long FormulaDesconocida = com::hr(0x80045007);  // formula that the report lacks
constexpr long SubinformeDesconocido = com::hr(0x80045008);
constexpr long SeleccionNoValida = com::hr(0x80045009);
constexpr long ColumnaDesconocida = com::hr(0x8004500A);  // the template names a column the table lacks
constexpr long SinImpresora = com::hr(0x8004500B);        // no such printer, or no default printer
constexpr long ImpresionFallida = com::hr(0x8004500C);    // the painter would not begin or end
constexpr long PdfNoGrabable = com::hr(0x8004500D);       // the PDF file cannot be written
constexpr long ValorNoValido = com::hr(0x8004500E);       // destination, copies or action out of range
constexpr long PaginasNoCuadran = com::hr(0x8004500F);    // fewer pages or lines printed than laid out

}  // namespace report::err
