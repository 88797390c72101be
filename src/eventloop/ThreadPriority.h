#pragma once
// Thread priorities the program asks for.

namespace orovorirur {

// Moves the calling thread to the lowest priority there is (idle), so that it only runs when
// nothing else wants the processor.
void LowerCurrentThreadToIdle();

}  // namespace orovorirur
