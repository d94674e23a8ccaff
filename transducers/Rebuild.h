// The main window's channel selectors and correction curves, rebuilt from the database.
#pragma once

#include <array>
#include <vector>

#include "transducers/AfcDatabase.h"

class TComboBox;

namespace afc {

// Every selector gets "Нет" and then each transducer key; selector k selects the key
// assigned to channel k ("Нет" when it names no listed transducer) and curve k is built
// from that transducer's response. Selecting runs the selectors' change handlers: the
// caller keeps them quiet (the loading mark).
void Rebuild(const TIniFile& ini, const std::array<TComboBox*, kChannels>& selectors,
             std::array<std::vector<float>, kChannels>& curves);

} // namespace afc
