// Code pages of the originals' texts (cp1251, cp1252) and UTF-8, with no SDL.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

char32_t cp1251_to_unicode(uint8_t b);
char32_t cp1252_to_unicode(uint8_t b);
// '?' for characters the code page lacks.
uint8_t unicode_to_cp1251(char32_t c);
uint8_t unicode_to_cp1252(char32_t c);
std::string utf8_to_cp1251(std::string_view utf8);
std::string cp1251_to_utf8(std::string_view bytes);
std::string utf8_to_cp1252(std::string_view utf8);
std::string cp1252_to_utf8(std::string_view bytes);
// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string utf8_decode(std::string_view utf8);
std::string utf8_encode(std::u32string_view s);

}  // namespace host
