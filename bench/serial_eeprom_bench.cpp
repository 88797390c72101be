// 24Cxx serial EEPROM read and write+verify through the real TComPort against orovorirur-sim with
// line pacing and datasheet programming times, compared with the floor the line and the chip
// impose. The exchange is the program's own, one byte address at a time through the transaction
// primitives: to read, "A" (exact 0x0D) and "I" (SendAndTake of two bytes) per address; to
// write, "A" (SendAndTake of one), "i" on its own and the data byte (SendAndTake of one) per
// address, then the read-back. avrdude has no such commands: no comparison.
//
// Usage: serial_eeprom_bench [NAME-PART] [--repeat N]

#include "BenchSupport.h"
#include "protocol/Commands.h"

namespace orovorirur::bench {
namespace {

constexpr double kByteWrite = 0.005;  // a 24Cxx byte write
constexpr int kReadBytes = 2048;      // a 24C16
constexpr int kWriteBytes = 512;      // a 24C04

std::uint8_t Pattern(int address) {
  return static_cast<std::uint8_t>(address * 7 + 3);
}

bool EnterProgramming(CommandLink& link) {
  return link.SendAndMatchHex("P", " 0D");
}

// The read and the verify: "A" with an exact 0x0D, then "I" for 0x0D and the byte.
bool ReadBack(TForm1& form1, int bytes, bool compare) {
  Connection& connection = form1.connection();
  CommandLink& link = form1.link();
  if (!connection.OpenPort() || !EnterProgramming(link)) return false;
  std::string reply;
  bool ok = true;
  for (int a = 0; ok && a < bytes; ++a) {
    ok = link.SendAndMatchHex(isp::AddressCommand(static_cast<unsigned>(a)), " 0D");
    if (ok) link.SendAndTake("I", 1, 6, 6, reply);
    ok = ok && reply.starts_with(" 0D");
    if (ok && compare) ok = reply.substr(4, 2) == HexGroup(Pattern(a)).substr(1);
  }
  connection.ClosePort();
  return ok;
}

// The write: "A" taking one byte, "i" alone, the data byte taking one; then the verify, which
// opens the (still open) port again and so waits its settle time again.
bool WriteAndVerify(TForm1& form1, int bytes) {
  Connection& connection = form1.connection();
  CommandLink& link = form1.link();
  if (!connection.OpenPort() || !connection.OpenPort() || !EnterProgramming(link)) return false;
  std::string reply;
  bool ok = true;
  for (int a = 0; ok && a < bytes; ++a) {
    link.SendAndTake(isp::AddressCommand(static_cast<unsigned>(a)), 1, 3, 3, reply);
    ok = reply == " 0D";
    if (!ok) break;
    link.Port().SendText("i");
    link.SendAndTake(std::string(1, static_cast<char>(Pattern(a))), 1, 3, 3, reply);
    ok = reply == " 0D";
  }
  return ok && connection.OpenPort() && ReadBack(form1, bytes, true);
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  using namespace orovorirur::bench;
  using orovorirur::TForm1;
  const Options options = ParseOptions(argc, argv);
  std::printf(
      "24Cxx through TComPort and orovorirur-sim --realtime --24c 16 (115200 8N1, 5 ms per byte "
      "written), %d runs each\n",
      options.repeat);
  const std::vector<std::string> sim{"--realtime", "--24c", "16"};
  const auto nothing = [](TForm1&) {};
  const std::vector<Case> cases{
      {"24C16 read (2048 bytes)",
       sim,
       [&] {
         return RunProgram(sim, "", nothing,
                           [](TForm1& form1) { return ReadBack(form1, kReadBytes, false); });
       },
       {}},
      // Four settle waits: the write opens the port twice, the verify twice more.
      {"24C04 write+verify (512)",
       sim,
       [&] {
         return RunProgram(sim, "", nothing,
                           [](TForm1& form1) { return WriteAndVerify(form1, kWriteBytes); });
       },
       {},
       kWriteBytes * kByteWrite,
       4 * kSettle},
  };
  return RunCases(cases, options) ? 0 : 1;
}
