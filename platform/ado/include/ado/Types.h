#pragma once
#include <cstdint>

// Enumerations of the data layer, with the numeric values of their ADO namesakes,
// and the error numbers that its objects raise (as negative 32-bit numbers).
namespace ado {

enum class ObjectStateEnum : long { Closed = 0, Open = 1 };

enum class CursorTypeEnum : long { Unspecified = -1, ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };

enum class LockTypeEnum : long {
    Unspecified = -1,
    ReadOnly = 1,
    Pessimistic = 2,
    Optimistic = 3,
    BatchOptimistic = 4,
};

enum class CursorLocationEnum : long { Server = 2, Client = 3 };

// Share and access modes of a connection (adModeXxx).
namespace ConnectModeEnum {
constexpr long Unknown = 0;
constexpr long Read = 1;
constexpr long Write = 2;
constexpr long ReadWrite = 3;
constexpr long ShareDenyRead = 4;
constexpr long ShareDenyWrite = 8;
constexpr long ShareExclusive = 12;
constexpr long ShareDenyNone = 16;
}  // namespace ConnectModeEnum

// Command options (adCmdXxx); -1 lets the source text decide.
namespace CommandTypeEnum {
constexpr long Unspecified = -1;
constexpr long Text = 1;
constexpr long Table = 2;
}  // namespace CommandTypeEnum

enum class EditModeEnum : long { None = 0, InProgress = 1, Add = 2, Delete = 4 };

// Field types (adXxx of DataTypeEnum) that the declared column types map to.
enum class DataTypeEnum : long {
    Empty = 0,
    SmallInt = 2,          // SHORT
    Integer = 3,           // LONG
    Double = 5,            // DOUBLE
    Date = 7,              // DATETIME
    Boolean = 11,          // YESNO
    Variant = 12,          // expression without a declared type
    UnsignedTinyInt = 17,  // BYTE
    VarWChar = 202,        // TEXT(n)
    LongVarWChar = 203,    // MEMO
    LongVarBinary = 205,   // BLOB
};

// ADO's short names, so that code reads as it would against ADO.
inline constexpr auto adStateClosed = ObjectStateEnum::Closed;
inline constexpr auto adStateOpen = ObjectStateEnum::Open;
inline constexpr auto adOpenForwardOnly = CursorTypeEnum::ForwardOnly;
inline constexpr auto adOpenKeyset = CursorTypeEnum::Keyset;
inline constexpr auto adOpenDynamic = CursorTypeEnum::Dynamic;
inline constexpr auto adOpenStatic = CursorTypeEnum::Static;
inline constexpr auto adLockReadOnly = LockTypeEnum::ReadOnly;
inline constexpr auto adLockPessimistic = LockTypeEnum::Pessimistic;
inline constexpr auto adLockOptimistic = LockTypeEnum::Optimistic;
inline constexpr auto adUseServer = CursorLocationEnum::Server;
inline constexpr auto adUseClient = CursorLocationEnum::Client;
inline constexpr long adModeShareExclusive = ConnectModeEnum::ShareExclusive;
inline constexpr long adModeShareDenyNone = ConnectModeEnum::ShareDenyNone;
inline constexpr long adCmdText = CommandTypeEnum::Text;
inline constexpr long adCmdTable = CommandTypeEnum::Table;

// Error numbers raised as com::Error.
namespace err {
constexpr long Unspecified = -2147467259;        // 0x80004005 provider's unspecified error
constexpr long NotValidPassword = -2147217843;   // 0x80040E4D
constexpr long SyntaxError = -2147217900;        // 0x80040E14
constexpr long NoSuchTable = -2147217865;        // 0x80040E37
constexpr long MissingParameter = -2147217904;   // 0x80040E10
constexpr long RowNotFound = -2147217864;        // 0x80040E38 row cannot be located for updating
constexpr long DeletedRow = -2147217885;         // 0x80040E23
constexpr long MultipleStep = -2147217887;       // 0x80040E21 a value does not fit its field
constexpr long NoTransaction = -2147168242;      // 0x8004D00E
constexpr long NoCurrentRecord = -2146825267;    // 0x800A0BCD BOF or EOF
constexpr long NotUpdatable = -2146825037;       // 0x800A0CB3 read-only recordset
constexpr long ItemNotFound = -2146825023;       // 0x800A0CC1 no field of that name or index
constexpr long InvalidArgument = -2146825287;    // 0x800A0BB9 arguments of the wrong type or range
constexpr long ObjectClosed = -2146824584;       // 0x800A0E78
constexpr long ObjectOpen = -2146824583;         // 0x800A0E79
constexpr long ProviderNotFound = -2146824582;   // 0x800A0E7A
constexpr long ConnectionInvalid = -2146824579;  // 0x800A0E7D closed or missing connection
constexpr long TypeMismatch = -2146828275;       // 0x800A000D
constexpr long Overflow = -2146828282;           // 0x800A0006
constexpr long InvalidUseOfNull = -2146828194;   // 0x800A005E
}  // namespace err

}  // namespace ado
