/*
 * Builds the exceptions and their German messages, recording with each the code address it was
 * raised from.
 */
#include "runtime/exceptions.h"

#include <utility>

namespace rtl {

// The constructors live here, out of line, so that the return address is
// the code that raised the exception.
Exception::Exception(Text message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

Exception::Exception() : address_(__builtin_return_address(0)) {}

// Derived constructors pass their own return address in, because one taken here would point into
// the derived constructor and not at the code that raised.
Exception::Exception(Text message, const void* address)
    : message_(std::move(message)), address_(address) {}

Exception::~Exception() = default;

EInOutError::EInOutError(ErrorNumber errorCode)
    : Exception(InOutErrorMessage(errorCode), __builtin_return_address(0)), errorCode_(errorCode) {}

EConvertError::EConvertError(Text message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

Text InOutErrorMessage(ErrorNumber errorCode) {
  switch (errorCode) {
    case 2:
      return u"Datei nicht gefunden";
    case 3:
      return u"Ungültiger Dateiname";
    case 4:
      return u"Zu viele geöffnete Dateien";
    case 5:
      return u"Dateizugriff verweigert";
    case 100:
      return u"Versuch hinter dem Dateiende zu lesen";
    case 101:
      return u"Zu wenig Speicherplatz";
    case 106:
      return u"Ungültige numerische Eingabe";
    default:
      // A number without a text of its own is shown as it is: kErrorStreamNotOpen gives
      // "E/A-Fehler 105".
      return Format(u"E/A-Fehler %d", {IntToText(errorCode)});
  }
}

}  // namespace rtl
