// A stand-in boot loader: linked at 0x1800 (BOOTSZ = 1024 words), it blinks PB0 and never
// returns. What matters to the tests is where it lives and the records its HEX file holds.
#include <avr/io.h>

int main(void) {
  DDRB = _BV(PB0);
  for (;;) {
    PORTB ^= _BV(PB0);
  }
}
