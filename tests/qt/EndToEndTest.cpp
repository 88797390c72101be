// The program against orovorirur-sim on a pseudo-terminal, through the real serial port: a
// command connects, shakes hands, logs and closes the port again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

#include "ShellFixture.h"
#include "qt/CommandLine.h"

namespace orovorirur::gui {
namespace {

// orovorirur-sim as a child process; its first stdout line is the device to open.
class SimulatedProgrammer {
 public:
  SimulatedProgrammer() {
    process_.setProgram(QStringLiteral(OROVORIRUR_SIM_PROGRAM));
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  ~SimulatedProgrammer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  SimulatedProgrammer(const SimulatedProgrammer&) = delete;
  SimulatedProgrammer& operator=(const SimulatedProgrammer&) = delete;

  const QString& Device() const { return device_; }

 private:
  QProcess process_;
  QString device_;
};

std::vector<std::string> Lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
  return lines;
}

TEST(EndToEnd, ReadConfigurationBitsConnectsShakesHandsAndClosesThePort) {
  SimulatedProgrammer sim;
  ASSERT_FALSE(sim.Device().isEmpty()) << "orovorirur-sim printed no device";

  const CommandLine command_line =
      ParseCommandLine({QStringLiteral("orovorirur"), QStringLiteral("--port"), sim.Device()});
  ASSERT_FALSE(command_line.exit.has_value());
  testing::MessageBoxCatcher messages;
  Shell shell(command_line.options);
  shell.Show();
  auto* port = shell.Main().findChild<QComboBox*>(QStringLiteral("cbPort"));
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->currentText(), sim.Device());

  auto* command = shell.Main().findChild<QAction*>(QStringLiteral("SecurityAndConfigurationBits1"));
  ASSERT_NE(command, nullptr);
  command->trigger();  // returns when the command has finished
  EXPECT_FALSE(shell.Form1().CommandRunning());

  const std::vector<std::string> log = Lines(shell.Main().ReadData());
  const std::vector<std::string> handshake{"Avr isp_ok", "Ack_ok", "U2_ok", "T_ok", "A_ok", "P_ok"};
  ASSERT_GE(log.size(), handshake.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), handshake);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  EXPECT_TRUE(port->isEnabled()) << "the port is closed again";
  // The port's line went with the port; the command's summary took its place.
  EXPECT_TRUE(shell.Main().StatusText().text().startsWith(QStringLiteral("read low fuse 0xE1, ")))
      << shell.Main().StatusText().text().toStdString();
  EXPECT_FALSE(shell.Form1().port().Connected());
  EXPECT_EQ(shell.Main().findChild<QLineEdit*>(QStringLiteral("Avrisp"))->text(),
            QStringLiteral("AVR ISP"));
}

}  // namespace
}  // namespace orovorirur::gui
