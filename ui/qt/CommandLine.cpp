#include "qt/CommandLine.h"

#include <QCommandLineParser>
#include <QFile>

#include "ui/MainWindowModel.h"
#include "version/Version.h"

namespace orovorirur::gui {

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("%1: reads and writes ATmega8 and 24Cxx chips through a serial programmer.")
          .arg(QString::fromUtf8(kApplicationTitle)));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("Add the serial device PATH to the port list and "
                                               "select it."),
                                QStringLiteral("PATH"));
  parser.addOption(port);

  CommandLine result;
  if (!parser.parse(arguments)) {
    result.exit = {parser.errorText() + u'\n' + parser.helpText(), 2};
    return result;
  }
  if (parser.isSet(help)) {
    result.exit = {parser.helpText(), 0};
    return result;
  }
  if (parser.isSet(version)) {
    result.exit = {QString::fromStdString(VersionLine("orovorirur")) + u'\n', 0};
    return result;
  }
  if (parser.isSet(port)) result.options.port = QFile::encodeName(parser.value(port)).toStdString();
  return result;
}

}  // namespace orovorirur::gui
