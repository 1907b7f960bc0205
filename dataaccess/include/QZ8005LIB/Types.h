#pragma once
// Records and enumerations of the QZ8005LIB type library, shared by the
// program and the library, with the identities of the library, its classes
// and their interfaces. Fields are in declared order and carry the names of
// the columns they mirror.
//
// Value types: text std::string (UTF-8; empty, never absent), 32-bit
// std::int32_t, 16-bit std::int16_t, byte std::uint8_t, double double,
// Boolean bool, date double (days since 30/12/1899, the fraction being the
// time of day). A default-constructed record is the zero record: empty texts,
// zeros, False, dates on the zero day. Records compare field by field.
#include <cstdint>
#include <string>

#include "com/Guid.h"

namespace QZ8005LIB {

// Type library: identity, version 7.0 and help text.
inline constexpr com::Guid LIBID_QZ8005LIB = com::makeGuid("{091210A5-4708-4466-991E-876F371277FB}");
inline constexpr std::uint16_t kLibVersionMajor = 7;
inline constexpr std::uint16_t kLibVersionMinor = 0;
inline constexpr const char* kLibHelpText = "Librería Solicitudes 2005 - Tarvel 80";

// Classes and their one interface each.
inline constexpr com::Guid CLSID_QZADO05 = com::makeGuid("{84C8276D-6463-415D-870C-02BB40D3CBFF}");
inline constexpr com::Guid IID__QZADO05 = com::makeGuid("{05C1482F-14AA-4535-9449-FD47FDB5E664}");
inline constexpr com::Guid CLSID_QZRQ05 = com::makeGuid("{1889DD9F-780D-449E-BCFE-22F9E4C51A5B}");
inline constexpr com::Guid IID__QZRQ05 = com::makeGuid("{DC2F3259-5A79-4288-93E2-028457B83A61}");
inline constexpr com::Guid CLSID_cls8005 = com::makeGuid("{5323D0B2-8EAE-481C-886F-A0F33207B12C}");
inline constexpr com::Guid IID__cls8005 = com::makeGuid("{A26C5B44-C998-4F8D-88B4-E9C71F2DE91D}");

// The absent date: 01/01/1900, day value 2.0 (see the contract records).
inline constexpr double kFechaAusente = 2.0;

// Lock mode of a recordset.
enum T_Bloqueo : std::int32_t {
    Con_Bloqueo = 0,   // pessimistic
    Sin_Bloqueo = 1,   // optimistic
    Solo_Lectura = 2,  // read-only
};
inline constexpr com::Guid TYPEID_T_Bloqueo = com::makeGuid("{90BA46B1-3469-4A39-8569-642712D794FF}");

// Declared; returned by no method.
enum Cod_Retorno : std::int32_t {
    Existe = 0,
    NoExiste = 1,
    Error = 2,
};
inline constexpr com::Guid TYPEID_Cod_Retorno = com::makeGuid("{EAA2D833-DE18-42E5-8557-B35470FE5A29}");

// Project row of one entity and aid line (TBBS80PR).
struct T_clsPR80 {
    static constexpr com::Guid TypeId = com::makeGuid("{2761E837-631C-4C72-8672-F4ACFB303747}");
    bool operator==(const T_clsPR80&) const = default;
    std::string BSQZSERV;
    std::string BSQZTIPO;
    std::string BSQZSUBTIPO;
    std::string BSQZANIO;
    std::int32_t BSQZNUMEXP = 0;
    std::string BSQZNIF;
    std::string BSQZDISCRI;
    std::int32_t BSQZIDPRO = 0;
    std::string BSQZACCI;
    bool BSQZBLOQUEO = false;
};

// A worker of line T with the contract that is transformed (TBBS80DT).
struct T_cls80T {
    static constexpr com::Guid TypeId = com::makeGuid("{D6FE14BF-D0FD-47EA-87C1-E11A4E3E1EDE}");
    bool operator==(const T_cls80T&) const = default;
    std::string BSQZNIF;
    std::string BSQZDISCRI;
    std::int32_t BSQZIDPRO = 0;
    std::int32_t BSQZIDEC = 0;
    std::string BSQZDNI;
    std::string BSQZDNILTR;
    std::string BSQZNOMBRE;
    std::string BSQZAPELLIDO1;
    std::string BSQZAPELLIDO2;
    std::uint8_t BSQZSEXO = 0;
    std::string BSQZDOMICILIO;
    std::string BSQZMUNICIPIO;
    std::string BSQZCP;
    double BSQZFECNAC = 0.0;  // date
    std::string BSQZTITACA;
    std::string BSQZTITESP;
    std::string BSQZPARENTESCO;
    std::string BSQZTIPCON;
    double BSQZFECINI = 0.0;  // date
    double BSQZFECFIN = 0.0;  // date
    double BSQZFECTRA = 0.0;  // date
    std::int16_t BSQZTIPJOR = 0;
    std::int32_t BSQZHOCONT = 0;
    std::int32_t BSQZHOCONV = 0;
    std::string BSQZCONVENIO;
    std::string BSQZCENTRADIR;
    std::string BSQZCENTRACP;
    std::string BSQZCENTRAMUN;
    std::int32_t BSQZCENTRANEM = 0;
    std::string BSQZCENTRASEC;
    std::string BSQZPUESTO;
    std::string BSQZGRUCOT;
    double BSQZSALARIO = 0.0;
    double BSQZCOSTSS = 0.0;
    double BSQZRETRIBUCION = 0.0;
    bool BSQZDAOK = false;
};

// A worker of line I with the indefinite contract (TBBS80DI).
struct T_cls80I {
    static constexpr com::Guid TypeId = com::makeGuid("{07ED7668-EC9D-4650-9CDA-628F52D269A6}");
    bool operator==(const T_cls80I&) const = default;
    std::string BSQZNIF;
    std::string BSQZDISCRI;
    std::int32_t BSQZIDPRO = 0;
    std::int32_t BSQZIDEC = 0;
    std::string BSQZDNI;
    std::string BSQZDNILTR;
    std::string BSQZNOMBRE;
    std::string BSQZAPELLIDO1;
    std::string BSQZAPELLIDO2;
    std::uint8_t BSQZSEXO = 0;
    std::string BSQZDOMICILIO;
    std::string BSQZMUNICIPIO;
    std::string BSQZCP;
    double BSQZFECNAC = 0.0;  // date
    std::string BSQZTITACA;
    std::string BSQZTITESP;
    std::string BSQZPARENTESCO;
    std::string BSQZTIPCON;
    double BSQZFECINI = 0.0;  // date
    std::int16_t BSQZTIPJOR = 0;
    std::int32_t BSQZHOCONT = 0;
    std::int32_t BSQZHOCONV = 0;
    std::string BSQZCONVENIO;
    std::string BSQZCENTRADIR;
    std::string BSQZCENTRACP;
    std::string BSQZCENTRAMUN;
    std::int32_t BSQZCENTRANEM = 0;
    std::string BSQZCENTRASEC;
    std::string BSQZPUESTO;
    std::int32_t BSQZANTIGU = 0;
    std::string BSQZGRUCOT;
    double BSQZSALARIO = 0.0;
    double BSQZCOSTSS = 0.0;
    double BSQZRETRIBUCION = 0.0;
    bool BSQZDAOK = false;
};

// A worker of line C with the situation before (AM) and after (DM) the
// improvement (TBBS80DC). BSQZTIPJOR, BSQZHOCONT and BSQZHOCONV have no column.
struct T_cls80C {
    static constexpr com::Guid TypeId = com::makeGuid("{2C499553-C1D3-48DC-B9C7-3FAA0A41382A}");
    bool operator==(const T_cls80C&) const = default;
    std::string BSQZNIF;
    std::string BSQZDISCRI;
    std::int32_t BSQZIDPRO = 0;
    std::int32_t BSQZIDEC = 0;
    std::string BSQZDNI;
    std::string BSQZDNILTR;
    std::string BSQZNOMBRE;
    std::string BSQZAPELLIDO1;
    std::string BSQZAPELLIDO2;
    std::uint8_t BSQZSEXO = 0;
    std::string BSQZDOMICILIO;
    std::string BSQZMUNICIPIO;
    std::string BSQZCP;
    double BSQZFECNAC = 0.0;  // date
    std::string BSQZTITACA;
    std::string BSQZTITESP;
    std::string BSQZPARENTESCO;
    std::string BSQZTIPCON;
    double BSQZFECINI = 0.0;  // date
    double BSQZFECINM = 0.0;  // date
    std::int16_t BSQZTIPJOR = 0;
    std::int32_t BSQZHOCONT = 0;
    std::int32_t BSQZHOCONV = 0;
    std::string BSQZCONVENIO;
    std::string BSQZCENTRADIR;
    std::string BSQZCENTRACP;
    std::string BSQZCENTRAMUN;
    std::int32_t BSQZCENTRANEM = 0;
    std::string BSQZCENTRASEC;
    std::string BSQZAMTIPJOR;
    std::int32_t BSQZAMNUMHOR = 0;
    std::string BSQZAMPUETRA;
    std::string BSQZAMCATPR;
    std::string BSQZAMGRUCOT;
    double BSQZAMRETABRU = 0.0;
    double BSQZAMSALBAS = 0.0;
    double BSQZAMCOMP = 0.0;
    double BSQZAMCOMEXT = 0.0;
    double BSQZAMPAEXT = 0.0;
    double BSQZAMBASCOT = 0.0;
    double BSQZAMTOTAL = 0.0;
    std::string BSQZDMTIPJOR;
    std::int32_t BSQZDMNUMHOR = 0;
    std::string BSQZDMPUETRA;
    std::string BSQZDMCATPR;
    std::string BSQZDMGRUCOT;
    double BSQZDMRETABRU = 0.0;
    double BSQZDMSALBAS = 0.0;
    double BSQZDMCOMP = 0.0;
    double BSQZDMCOMEXT = 0.0;
    double BSQZDMPAEXT = 0.0;
    double BSQZDMBASCOT = 0.0;
    double BSQZDMTOTAL = 0.0;
    double BSQZFACC = 0.0;  // date
    double BSQZPORCEN = 0.0;
    bool BSQZDAOK = false;
};

// A salary complement of a line-C contract (rows of TBBS80DCC, without
// BSQZTICOM).
struct T_cls80CC {
    static constexpr com::Guid TypeId = com::makeGuid("{E1887D0A-F779-43F0-A396-6468542D4AAF}");
    bool operator==(const T_cls80CC&) const = default;
    std::string BSQZNIF;
    std::string BSQZDISCRI;
    std::int32_t BSQZIDPRO = 0;
    std::int32_t BSQZIDEC = 0;
    std::int32_t BSQZIDCOM = 0;
    std::string BSQZSITMEJ;
    std::string BSQZDESC;
    double BSQZCOMP = 0.0;
};

// The entity's general data (TBBSDAGE).
struct T_clsDG {
    static constexpr com::Guid TypeId = com::makeGuid("{427FAA3E-D2AA-4FA8-9C98-D41390ED0FEC}");
    bool operator==(const T_clsDG&) const = default;
    std::string DAGEFJ;
    std::string DAGEFJE;
    std::string DAGENIF;
    std::string DAGEDISCRI;
    std::string DAGEDISMC;
    std::int32_t DAGENREF = 0;
    std::string DAGERAZSOCIAL;
    std::string DAGEDEPARTAMENTO;
    std::string DAGEDOMSOCIAL;
    std::string DAGEMUNSOCIAL;
    std::string DAGECPOSSOCIAL;
    std::string DAGEWEBSOCIAL;
    std::string DAGEEMAILSOCIAL;
    std::string DAGETFNOSOCIAL;
    std::string DAGETFNOSOCIAL2;
    std::string DAGEFAXSOCIAL;
    std::string DAGEDOMFISCAL;
    std::string DAGEMUNFISCAL;
    std::string DAGECPOSFISCAL;
    std::string DAGEEMAILFISCAL;
    std::string DAGETFNOFISCAL;
    std::string DAGETFNOFISCAL2;
    std::string DAGEFAXFISCAL;
    bool DAGEDATOSCOR = false;
};

// Person responsible for notifications and the notification address (TBBSPECO).
struct T_clsPC {
    static constexpr com::Guid TypeId = com::makeGuid("{B03298AA-5162-4074-B109-E87BBA596C02}");
    bool operator==(const T_clsPC&) const = default;
    std::string PECOFJ;
    std::string PECONIF;
    std::string PECODISCRI;
    std::string PECODNI;
    std::string PECOLETRA;
    std::string PECONOMBRE;
    std::string PECODOM;
    std::string PECOMUN;
    std::string PECOCPOS;
    std::string PECOEMAIL;
    std::string PECOTFNO;
    std::string PECOTFNO2;
    std::string PECOFAX;
};

// A representative of the entity (TBBSREPR).
struct T_clsREPR {
    static constexpr com::Guid TypeId = com::makeGuid("{04CC5E99-806E-438E-A6CE-DCC2C6F20D34}");
    bool operator==(const T_clsREPR&) const = default;
    std::string REPRFJ;
    std::string REPRNIF;
    std::string REPRDISCRI;
    std::string REPRDNI;
    std::string REPRLETRA;
    std::string REPRNOMBRE;
    std::string REPRTIRE;
};

// An activity of the entity (TBBSCNAE).
struct T_clsCNAE {
    static constexpr com::Guid TypeId = com::makeGuid("{45CA6330-8584-4AD5-BC7E-4BC916E55686}");
    bool operator==(const T_clsCNAE&) const = default;
    std::string CNAEFJ;
    std::string CNAENIF;
    std::string CNAEDISCRI;
    std::string CNAECOD;
    std::string CNAEDESC;
    bool CNAEREEF = false;
};

// A bank account of the entity (TBBSCUBA).
struct T_clsCUBA {
    static constexpr com::Guid TypeId = com::makeGuid("{623658B1-82B9-42FC-9634-B19BE8B718EF}");
    bool operator==(const T_clsCUBA&) const = default;
    std::string CUBAFJ;
    std::string CUBANIF;
    std::string CUBADISCRI;
    std::int32_t CUBANCU = 0;
    std::string CUBACEF;
    std::string CUBACS;
    std::string CUBADIGC;
    std::string CUBANCB;
    bool CUBACGAS = false;
    bool CUBAACT = false;
};

// A document to present (TBBSDOCU).
struct T_clsDO {
    static constexpr com::Guid TypeId = com::makeGuid("{10B84A8C-F1F5-4895-8ACA-34AF217C3051}");
    bool operator==(const T_clsDO&) const = default;
    std::string DOCUFJ;
    std::string DOCUNIF;
    std::string DOCUDISCRI;
    std::string DOCUCODDOC;
    bool DOCUENTREGADO = false;
};

// The entity's general data in a second shape; no table holds it.
struct T_clsREEF {
    static constexpr com::Guid TypeId = com::makeGuid("{F54B7AC7-96A3-4CBB-9605-575E6BF75E35}");
    bool operator==(const T_clsREEF&) const = default;
    std::int16_t REEFNEXP = 0;
    std::string REEFFJ;
    std::string REEFFJE;
    std::string REEFNIF;
    std::string REEFDISCRI;
    std::string REEFRAZSOCIAL;
    std::string REEFDEPARTAMENTO;
    std::string REEFDOMSOCIAL;
    std::string REEFMUNSOCIAL;
    std::string REEFCPOSSOCIAL;
    std::string REEFWEBSOCIAL;
    std::string REEFEMAILSOCIAL;
    std::string REEFTFNOSOCIAL;
    std::string REEFTFNOSOCIAL2;
    std::string REEFFAXSOCIAL;
    std::string REEFDOMFISCAL;
    std::string REEFMUNFISCAL;
    std::string REEFCPOSFISCAL;
    std::string REEFWEBFISCAL;
    std::string REEFEMAILFISCAL;
    std::string REEFTFNOFISCAL;
    std::string REEFTFNOFISCAL2;
    std::string REEFFAXFISCAL;
};

}  // namespace QZ8005LIB
