// The counter must look exactly like the label it stands in for, for every count it can show.
#include "counter_label.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "store_pixels.h"

namespace tovi {
namespace {

QFont CounterFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

template <typename Label>
void Style(Label* label, int width) {
    label->setGeometry(0, 0, width, 16);
    label->setFont(CounterFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(p);
}

QImage Shot(QWidget* w, QImage::Format format = QImage::Format_RGB32) {
    QImage img(w->size(), format);
    img.fill(Qt::green);
    w->render(&img);
    return img;
}

struct Range {
    int first, last;
};

class CounterLabelPixels : public testing::TestWithParam<Range> {};

// Both counter widths of the window; a number wider than the box is cut off at its left. Both
// formats a window's backing store has, as the digits' pixels are kept in the target's format.
TEST_P(CounterLabelPixels, EveryCountLooksAsTheLabelShowsIt) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int width : {29, 33}) {
            QLabel label;
            label.setTextFormat(Qt::PlainText);
            Style(&label, width);
            CounterLabel counter;
            Style(&counter, width);
            for (int n = GetParam().first; n <= GetParam().last; ++n) {
                const QString text = QString::number(n);
                label.setText(text);
                counter.setText(text);
                ASSERT_EQ(counter.text(), text);
                ASSERT_EQ(Shot(&counter, format), Shot(&label, format))
                    << "count " << n << ", width " << width << ", format " << format;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CounterLabelPixels,
                         testing::Values(Range{0, 9999}, Range{10000, 19999}, Range{20000, 29999},
                                         Range{30000, 39999}, Range{40000, 49999},
                                         Range{50000, 59999}, Range{60000, 69999},
                                         Range{70000, 79999}, Range{80000, 89999},
                                         Range{90000, 99999}));

// A label and a counter, each at the same place in a window of its own, showing the same count.
struct SideBySide {
    QWidget labelWindow, counterWindow;
    QLabel* label = new QLabel(&labelWindow);
    CounterLabel* counter = new CounterLabel(&counterWindow);

    SideBySide() {
        for (QWidget* w : {&labelWindow, &counterWindow}) w->resize(60, 40);
        label->setTextFormat(Qt::PlainText);
        Style(label, 29);
        Style(counter, 29);
        label->move(13, 7);
        counter->move(13, 7);
        counterWindow.move(100, 0);
    }
    void Show(int count) {
        label->setText(QString::number(count));
        counter->setText(QString::number(count));
    }
};

// Inside a window the counter is painted at its place in the window's picture, not at its corner.
TEST(CounterLabel, CountsInsideAWindowLookAsTheLabelShowsThem) {
    SideBySide s;
    for (int n = 0; n <= 2999; ++n) {
        s.Show(n);
        ASSERT_EQ(Shot(&s.counterWindow), Shot(&s.labelWindow)) << "count " << n;
    }
}

// Shown, the counter paints straight into its window's backing store; a label there is painted
// through a painter.
TEST(CounterLabel, CountsInAShownWindowLookAsTheLabelShowsThem) {
    SideBySide s;
    for (QWidget* w : {&s.labelWindow, &s.counterWindow}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    for (int n = 0; n <= 2999; ++n) {
        s.Show(n);
        s.label->repaint();
        s.counter->repaint();
        const QImage shown = StorePixels(&s.counterWindow);
        ASSERT_FALSE(shown.isNull());
        ASSERT_EQ(shown, StorePixels(&s.labelWindow)) << "count " << n;
    }
}

// Text that is not a count, and a disabled counter, are drawn as a label draws them.
TEST(CounterLabel, OtherTextAndTheDisabledStateLookAsALabel) {
    for (const char* text : {"", "-3", "12 ", "Zug", "1a"})
        for (bool enabled : {true, false}) {
            QLabel label;
            label.setTextFormat(Qt::PlainText);
            Style(&label, 33);
            CounterLabel counter;
            Style(&counter, 33);
            label.setText(QString::fromLatin1(text));
            counter.setText(QString::fromLatin1(text));
            label.setEnabled(enabled);
            counter.setEnabled(enabled);
            EXPECT_EQ(Shot(&counter), Shot(&label)) << '"' << text << "\" enabled " << enabled;
        }
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    Style(&label, 33);
    CounterLabel counter;
    Style(&counter, 33);
    label.setText(QStringLiteral("407"));
    counter.setText(QStringLiteral("407"));
    label.setEnabled(false);
    counter.setEnabled(false);
    EXPECT_EQ(Shot(&counter), Shot(&label)) << "disabled count";
}

}  // namespace
}  // namespace tovi
