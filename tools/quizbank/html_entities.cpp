#include "html_entities.h"

#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trivium::quizbank {
namespace {

// The longest body between "&" and ";" that can decode: a name of ten characters, or
// "#x" and eight digits.
constexpr std::size_t kLongestEntityBody = 10;

// For names whose code points do not form a run, unlike the tables below where the position gives
// the code point.
struct Entity {
  const char* name;
  std::uint32_t codePoint;
};

// U+00A0 to U+00FF, in order.
constexpr const char* kLatin1[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Greek capitals from U+0391 and small letters from U+03B1, in order ("" where none).
constexpr const char* kGreekCapitals[] = {
    "Alpha", "Beta",    "Gamma", "Delta", "Epsilon", "Zeta",  "Eta", "Theta",   "Iota", "Kappa", "Lambda", "Mu",   "Nu",
    "Xi",    "Omicron", "Pi",    "Rho",   "",        "Sigma", "Tau", "Upsilon", "Phi",  "Chi",   "Psi",    "Omega"};
// Here "sigmaf" fills position 17, the slot left empty among the capitals, so both tables keep
// their later letters aligned: "sigma" at 18 gives U+03C3.
constexpr const char* kGreekSmall[] = {
    "alpha", "beta",    "gamma", "delta", "epsilon", "zeta",  "eta", "theta",   "iota", "kappa", "lambda", "mu",   "nu",
    "xi",    "omicron", "pi",    "rho",   "sigmaf",  "sigma", "tau", "upsilon", "phi",  "chi",   "psi",    "omega"};

// Searched from front to back, so order does not affect the result. No entry may have code point
// 0, which Lookup uses for "not found".
constexpr Entity kOthers[] = {
    {"quot", 34},     {"amp", 38},       {"apos", 39},     {"lt", 60},       {"gt", 62},       {"OElig", 338},
    {"oelig", 339},   {"Scaron", 352},   {"scaron", 353},  {"Yuml", 376},    {"fnof", 402},    {"circ", 710},
    {"tilde", 732},   {"thetasym", 977}, {"upsih", 978},   {"piv", 982},     {"ensp", 8194},   {"emsp", 8195},
    {"thinsp", 8201}, {"zwnj", 8204},    {"zwj", 8205},    {"lrm", 8206},    {"rlm", 8207},    {"ndash", 8211},
    {"mdash", 8212},  {"lsquo", 8216},   {"rsquo", 8217},  {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},
    {"bdquo", 8222},  {"dagger", 8224},  {"Dagger", 8225}, {"bull", 8226},   {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},  {"frasl", 8260},
    {"euro", 8364},   {"image", 8465},   {"weierp", 8472}, {"real", 8476},   {"trade", 8482},  {"alefsym", 8501},
    {"larr", 8592},   {"uarr", 8593},    {"rarr", 8594},   {"darr", 8595},   {"harr", 8596},   {"crarr", 8629},
    {"lArr", 8656},   {"uArr", 8657},    {"rArr", 8658},   {"dArr", 8659},   {"hArr", 8660},   {"forall", 8704},
    {"part", 8706},   {"exist", 8707},   {"empty", 8709},  {"nabla", 8711},  {"isin", 8712},   {"notin", 8713},
    {"ni", 8715},     {"prod", 8719},    {"sum", 8721},    {"minus", 8722},  {"lowast", 8727}, {"radic", 8730},
    {"prop", 8733},   {"infin", 8734},   {"ang", 8736},    {"and", 8743},    {"or", 8744},     {"cap", 8745},
    {"cup", 8746},    {"int", 8747},     {"there4", 8756}, {"sim", 8764},    {"cong", 8773},   {"asymp", 8776},
    {"ne", 8800},     {"equiv", 8801},   {"le", 8804},     {"ge", 8805},     {"sub", 8834},    {"sup", 8835},
    {"nsub", 8836},   {"sube", 8838},    {"supe", 8839},   {"oplus", 8853},  {"otimes", 8855}, {"perp", 8869},
    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},  {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001},
    {"rang", 9002},   {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830},
};

// Names are case-sensitive, as "Eacute" and "eacute" are different letters. In the runs the code
// point is the start plus the position: "copy" is at 9, so it gives 0xA0 + 9 = U+00A9.
std::uint32_t Lookup(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kLatin1); ++i) {
    if (name == kLatin1[i]) return static_cast<std::uint32_t>(0xA0 + i);
  }
  for (std::size_t i = 0; i < std::size(kGreekCapitals); ++i) {
    // The first test passes over the empty slot, which stands for no character.
    if (*kGreekCapitals[i] && name == kGreekCapitals[i]) return static_cast<std::uint32_t>(0x391 + i);
  }
  for (std::size_t i = 0; i < std::size(kGreekSmall); ++i) {
    if (name == kGreekSmall[i]) return static_cast<std::uint32_t>(0x3B1 + i);
  }
  for (const Entity& entity : kOthers) {
    if (name == entity.name) return entity.codePoint;
  }
  return 0;
}

// Zero, values above U+10FFFF and surrogates are caught before encoding, since UTF-8 has no valid
// form for the last two. "&#xD800;" therefore yields U+FFFD.
void AppendCharacter(std::string& out, std::uint32_t cp) {
  // What cannot be a character comes out as the replacement character.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(cp));
}

// Written out because the standard isalnum depends on the locale and is undefined for negative
// values, which UTF-8 bytes can be where char is signed.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string DecodeHtmlEntities(std::string_view text, std::vector<std::string>& unknown) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  std::string_view lastUnknown;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    // An entity is at most "&" + ten characters + ";": looking further for the ";" would
    // scan the rest of the text once for every "&" that has none.
    const std::size_t semicolon = text.substr(0, i + 2 + kLongestEntityBody).find(';', i);
    const std::string_view body =
        semicolon == std::string_view::npos ? std::string_view() : text.substr(i + 1, semicolon - i - 1);
    if (body.size() >= 2 && body[0] == '#') {
      const bool hex = body[1] == 'x' || body[1] == 'X';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      bool valid = !digits.empty() && digits.size() <= 8;
      for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) valid = false;
        if (valid) cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      }
      if (valid) {
        AppendCharacter(out, cp);
        i = semicolon + 1;
        continue;
      }
    } else if (!body.empty() && body.size() <= kLongestEntityBody && std::all_of(body.begin(), body.end(), IsAlnum)) {
      // The same unknown name again (a text made of nothing else) skips the look-up.
      if (const std::uint32_t cp = body == lastUnknown ? 0 : Lookup(body)) {
        AppendCharacter(out, cp);
        i = semicolon + 1;
        continue;
      }
      lastUnknown = body;
      // A list that the caller turns into warnings: one of each, and a bounded number.
      if (unknown.size() < kMaxListedUnknownEntities) {
        std::string entity = "&" + std::string(body) + ";";
        if (std::find(unknown.begin(), unknown.end(), entity) == unknown.end()) unknown.push_back(std::move(entity));
      }
    }
    out += text[i++];
  }
  return out;
}

}  // namespace trivium::quizbank
