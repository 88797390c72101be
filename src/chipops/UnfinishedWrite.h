#pragma once
// How a write that stopped part way is told: why it stopped, then what the chip holds now, so
// the user knows whether to write again or can go on.

#include <string>
#include <string_view>

#include "ui/Outcome.h"

namespace orovorirur {

// `failed` (the failure the transfer noted) at `step`, its detail ending with `held` ("the chip
// is erased and written up to 0x007F"): after the reason it gives, or the programmer's silence
// when it gives none; alone when the user stopped the write.
Outcome UnfinishedWrite(Outcome failed, const std::string& held, std::string_view step);

}  // namespace orovorirur
