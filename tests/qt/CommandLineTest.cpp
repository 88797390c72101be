// The program's options.
#include <gtest/gtest.h>

#include "qt/CommandLine.h"

namespace orovorirur::gui {
namespace {

struct CommandLineCase {
  std::string name;
  QStringList arguments;
  std::optional<std::string> port;
  std::optional<int> exit_code;
  QString output_contains;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, Parses) {
  const CommandLineCase& c = GetParam();
  QStringList arguments{QStringLiteral("orovorirur")};
  arguments.append(c.arguments);
  const CommandLine parsed = ParseCommandLine(arguments);
  EXPECT_EQ(parsed.options.port, c.port);
  ASSERT_EQ(parsed.exit.has_value(), c.exit_code.has_value());
  if (parsed.exit) {
    EXPECT_EQ(parsed.exit->second, *c.exit_code);
    EXPECT_TRUE(parsed.exit->first.contains(c.output_contains)) << parsed.exit->first.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, std::nullopt, std::nullopt, {}},
        CommandLineCase{"Port", {"--port", "/dev/pts/7"}, "/dev/pts/7", std::nullopt, {}},
        CommandLineCase{"PortWithEquals", {"--port=/tmp/sim"}, "/tmp/sim", std::nullopt, {}},
        CommandLineCase{"Help", {"--help"}, std::nullopt, 0, "--port <PATH>"},
        CommandLineCase{"Version", {"--version"}, std::nullopt, 0, "ZuvivaDar Orovorirur"},
        CommandLineCase{"UnknownOption", {"--colour"}, std::nullopt, 2, "colour"},
        CommandLineCase{"PortWithoutPath", {"--port"}, std::nullopt, 2, "port"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orovorirur::gui
