// The progress gauge draws the model's percentage and a bar in proportion to progress/maximum.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include "qt/GaugeWidget.h"

namespace orovorirur::gui {
namespace {

struct GaugeCase {
  int progress;
  int max;
  const char* text;
  int filled;  // navy pixels of the 279 inside the frame
};

class GaugeWidgetTest : public ::testing::TestWithParam<GaugeCase> {};

// Navy pixels along a row just inside the top edge, above the text.
int FilledPixels(const QImage& image) {
  int count = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixelColor(x, 2) == QColor(0x00, 0x00, 0x80)) ++count;
  }
  return count;
}

TEST_P(GaugeWidgetTest, ShowsThePercentageAndFillsInProportion) {
  const GaugeCase& c = GetParam();
  Gauge model("Gauge1");
  GaugeWidget widget(model, nullptr);
  widget.resize(281, 25);
  model.SetMaxValue(c.max);
  model.SetProgress(c.progress);

  EXPECT_EQ(widget.DisplayedText().toStdString(), c.text);
  const QImage image = widget.grab().toImage();
  EXPECT_EQ(FilledPixels(image), c.filled);
  EXPECT_EQ(widget.FilledWidth(), c.filled);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GaugeWidgetTest,
    ::testing::Values(GaugeCase{40, 127, "31%", 87}, GaugeCase{159, 127, "100%", 279},
                      GaugeCase{0, 127, "0%", 0}, GaugeCase{127, 127, "100%", 279},
                      GaugeCase{1, 3, "33%", 93}),
    [](const auto& info) {
      return "P" + std::to_string(info.param.progress) + "of" + std::to_string(info.param.max);
    });

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(GaugeWidget, RepaintsOnlyWhenTheWholePercentageChanges) {
  Gauge model("Gauge1");
  GaugeWidget widget(model, nullptr);
  widget.resize(281, 25);
  model.SetMaxValue(1000);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  PaintCounter counter;
  widget.installEventFilter(&counter);

  model.SetProgress(4);  // still 0%
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  model.SetProgress(10);  // 1%
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_EQ(widget.DisplayedText(), QStringLiteral("1%"));
}

}  // namespace
}  // namespace orovorirur::gui
