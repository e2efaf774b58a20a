// Turning a fuzzer's bytes into the texts and numbers the targets need, and
// the check that stops a run when a property does not hold.
//
// An input whose first byte is 0xFF is UTF-16 (little-endian) after that
// byte; any other input is UTF-8. So most corpus files stay readable text,
// and still every 16-bit unit, lone surrogates included, can be reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/text.h"

namespace jetzt_fuzz {

rtl::Text InputText(const std::uint8_t* data, std::size_t size);

// The text's lines, split at U+000A (which belongs to no line). A text
// ending in U+000A has an empty last line; an empty text has one.
std::vector<rtl::Text> Lines(rtl::TextView text);

// A decimal number at the start of a text ("-" allowed), wrapped into 32
// bits so that every int can be written; 0 where there are no digits.
std::int32_t NumberAt(rtl::TextView text, std::size_t& pos);

// Bytes of a text for messages (UTF-8).
std::string Printable(rtl::TextView text);

[[noreturn]] void Fail(const char* file, int line, const char* what);

}  // namespace jetzt_fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::jetzt_fuzz::Fail(__FILE__, __LINE__, #condition))
