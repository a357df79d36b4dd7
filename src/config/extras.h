// The Extras record: the settings of what tarvo does beyond the classic
// program (the dialect read, the code page of the sources, the encoding of
// the outputs). It sits in initialised data behind its own 16-byte tag, like
// the two classic records, and is saved the same way. Its layout is fixed:
// fields are only ever added in the spare bytes, and the version byte says
// which fields a program file's record knows; a record of another version
// reads the factory values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

constexpr uint8_t ExtrasVersion = 1;

// Dialect letters.
constexpr char DialectAuto = 'A';     // newer constructs read wherever no dBASE III program has them
constexpr char DialectDbase = 'D';    // dBASE III/IV: the classic reading, exactly
constexpr char DialectClipper = 'C';  // Clipper 5.x / Harbour
constexpr char DialectFoxPro = 'F';   // FoxBase / FoxPro 2.x

// Output encoding letters.
constexpr char EncodingClassic = 'C';  // the classic bytes (code page 437)
constexpr char EncodingUtf8 = 'U';     // UTF-8 for the F, O and P outputs

constexpr size_t CodepageNameSize = 8;

#pragma pack(push, 1)
struct Extras {
    uint8_t version;
    char dialect;
    // A code page's name, zero-padded: "437" ... "1252", "utf-8" or "auto".
    char codepage[CodepageNameSize];
    // The OEM page that "auto" takes for a file that is not UTF-8.
    char codepageFallback[CodepageNameSize];
    char outputEncoding;
    uint8_t spare[237];  // room to grow; zero

    std::string_view codepageName() const { return nameOf(codepage); }
    std::string_view codepageFallbackName() const { return nameOf(codepageFallback); }
    // Stores a name of at most CodepageNameSize characters, zero-padded.
    static void setName(char (&field)[CodepageNameSize], std::string_view name);

private:
    static std::string_view nameOf(const char (&field)[CodepageNameSize]);
};
#pragma pack(pop)

static_assert(sizeof(Extras) == 256);
static_assert(offsetof(Extras, dialect) == 1);
static_assert(offsetof(Extras, codepage) == 2);
static_assert(offsetof(Extras, codepageFallback) == 10);
static_assert(offsetof(Extras, outputEncoding) == 18);
static_assert(offsetof(Extras, spare) == 19);

// The factory values of the current version.
Extras factoryExtras();

// The record in memory (the saved values; a run's long options override a
// copy of it, never the record itself).
namespace settings_detail {
extern Extras& extrasRecord;
}
inline Extras& extras() { return settings_detail::extrasRecord; }

// A record written by another version of tarvo reads the factory values.
void adoptExtrasVersion();

}  // namespace tarvo
