// --help and the README's command-line section tell the same commands and options, and the
// saving options name exactly the extensions that get Intel HEX.
#include <gtest/gtest.h>

#include <string>

#include "cli/CommandLine.h"
#include "cli/CommandLineApp.h"
#include "image/FileExtension.h"
#include "support/FileContents.h"

namespace orovorirur::cli {
namespace {

// The README's "Command line" section, up to the next section.
std::string CommandLineSection() {
  const std::string readme = orovorirur::testing::FileContents(OROVORIRUR_README);
  const auto start = readme.find("\n## Command line");
  const auto end = readme.find("\n## ", start + 1);
  return start == std::string::npos ? std::string() : readme.substr(start, end - start);
}

TEST(HelpAndReadme, EverySubcommandAndOptionOfTheHelpIsInTheReadme) {
  const std::string readme = CommandLineSection();
  ASSERT_FALSE(readme.empty()) << "no Command line section in " << OROVORIRUR_README;
  CommandLineApp definition;
  CLI::App& app = definition.App();
  const auto options_of = [&](const CLI::App& owner, const std::string& where) {
    for (const CLI::Option* option : owner.get_options()) {
      if (option->get_name().empty()) continue;  // hidden
      for (const std::string& name : option->get_lnames()) {
        if (name == "help" || name == "version") continue;
        EXPECT_NE(readme.find("--" + name), std::string::npos) << where << " --" << name;
      }
      if (option->get_lnames().empty() && option->get_snames().empty()) continue;  // positional
    }
  };
  options_of(app, "orovorirur-cli");
  int commands = 0;
  for (const CLI::App* sub : app.get_subcommands({})) {
    ++commands;
    // The command table's first column: | `name ...` |
    EXPECT_NE(readme.find("| `" + sub->get_name()), std::string::npos) << sub->get_name();
    options_of(*sub, sub->get_name());
  }
  EXPECT_EQ(commands, 17);
}

TEST(HelpAndReadme, SavingOptionsNameTheExtensionsThatGetIntelHex) {
  CommandLineApp definition;
  const std::string wording = "Intel HEX for " + HexExtensionsText();
  int saving = 0;
  for (const CLI::App* sub : definition.App().get_subcommands({})) {
    for (const CLI::Option* option : sub->get_options()) {
      if (option->get_type_name() != "FILE" || option->get_lnames().empty()) continue;
      const std::string name = option->get_lnames().front();
      if (name != "output" && name != "flash-out" && name != "eeprom-out") continue;
      ++saving;
      EXPECT_NE(option->get_description().find(wording), std::string::npos)
          << sub->get_name() << " --" << name << ": " << option->get_description();
    }
  }
  EXPECT_EQ(saving, 5);  // read-flash, read-eeprom, read -o; read-all's two
  EXPECT_EQ(HexExtensionsText(), ".hex, .eep, .ihex and .ihx");
  // Each name the wording gives gets Intel HEX, in any case; others do not.
  for (const char* name : {"a.hex", "a.EEP", "a.ihex", "a.IHX"}) EXPECT_TRUE(HasHexExtension(name));
  for (const char* name : {"a.bin", "a.txt", "a", "a.hex.bak"}) EXPECT_FALSE(HasHexExtension(name));
  // The README says the same wherever it tells what a saved read becomes.
  const std::string readme = CommandLineSection();
  const std::string quoted = "Intel HEX for " + HexExtensionsText("`") + ", raw otherwise";
  std::size_t mentions = 0;
  for (auto at = readme.find(quoted); at != std::string::npos; at = readme.find(quoted, at + 1)) {
    ++mentions;
  }
  EXPECT_EQ(mentions, 4u) << "read-flash, read-eeprom, read-all and read";
  EXPECT_EQ(readme.find("Intel HEX for `"), readme.find(quoted)) << "another wording";
}

}  // namespace
}  // namespace orovorirur::cli
