#pragma once
#include <string>
#include <string_view>

namespace ado {

// The one provider that the connection strings name; it opens SQLCipher files.
inline constexpr std::string_view kJetProvider = "Microsoft.Jet.OLEDB.4.0";

// A connection's settings in structured form: values here are taken as they are, so a
// password holding ";" or quotes needs no care at all.
struct ConnectionParams {
    std::string provider{kJetProvider};
    std::string dataSource;      // database file
    std::string systemDatabase;  // workgroup file; empty = none
    std::string password;        // database password; empty = none (plain SQLite file)
    bool persistSecurityInfo = false;

    bool operator==(const ConnectionParams&) const = default;
};

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<base>;Persist Security Info=False", then
// ";Jet OLEDB:System Database=<system>" when system is not empty, then
// ";Jet OLEDB:Database Password=<password>" when password is not empty. Values go in as
// they stand; only a value that could not be read back that way (one holding ";" or
// beginning with a quote) is enclosed in double quotes, inner ones doubled.
std::string BuildConnectionString(const std::string& base, const std::string& system = {},
                                  const std::string& password = {});
// The same from structured settings (Persist Security Info as set there).
std::string BuildConnectionString(const ConnectionParams& params);

// Reads "key=value;..." pairs: keys case-insensitive with blanks around them ignored;
// values verbatim up to the next ";", or, when they begin with a quote, up to the
// matching quote (doubled quotes inside stand for one). Unknown keys are ignored.
// Raises com::Error (InvalidArgument) on an unterminated quoted value.
ConnectionParams ParseConnectionString(std::string_view text);

}  // namespace ado
