#pragma once

namespace jetzt {

// Writes the date line and the time line of one reading of the local clock.
void ShowDateTime();

}  // namespace jetzt
