// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "widgets/console_text_view.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"

using namespace nimbrel;

namespace {

// Renders themed widgets off real windows and compares the pixels with the expected colours. A
// themed window holds the widgets under test, each test puts them into a state such as hovered,
// focused or selected, and a picture is then reduced to one background and one text colour for
// comparison. Colour difference is the sum of the gaps in red, green and blue. Windows must be
// shown before they are pictured, and those that test focus must also be active.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The colour of text in a picture: of the pixels that differ from the background, the one that
// differs most (glyph edges are blends; their cores carry the text colour itself).
QColor text_color(const QImage& image, QColor background) {
    // Starting from the background means that a picture without text gives the background colour
    // back.
    QColor best = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (distance(c, background) > distance(best, background)) best = c;
        }
    return best;
}

// The two colours that a picture of a widget is reduced to.
struct Look {
    QColor background;
    QColor text;
};

// A top-level window with the theme applied, holding the widgets under test.
class ThemedWindow {
  public:
    // The theme is applied to the still empty window, so widgets added later take it from their
    // parent. What apply_theme() returns is kept for the test that names a base style that does
    // not exist.
    explicit ThemedWindow(const QString& base_style = BASE_STYLE) {
        base_found = apply_theme(&window, base_style);
        layout = new QVBoxLayout(&window);
        window.resize(400, 400);
    }
    // Names the style, if one is given, before the widget joins the window. The layout makes the
    // widget a child of the window, which then owns and deletes it; callers keep the pointer only
    // for as long as the ThemedWindow lives.
    template <typename W>
    W* add(W* widget, const char* style = nullptr) {
        if (style) set_style_name(widget, style);
        layout->addWidget(widget);
        return widget;
    }
    void show() {
        window.show();
        // A failure here is recorded and returns from show() itself, not from the test that called
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    static QImage picture(QWidget* w) {
        // Lets pending layout, hover and focus changes take effect before the widget is drawn.
        QApplication::processEvents();
        return w->grab().toImage();
    }
    // Background sampled just inside the border, text colour from the whole picture.
    static Look look(QWidget* w, QRect area = {}) {
        QImage image = picture(w);
        // Cut out before sampling, so that the point (3, 3) below counts from the corner of the
        // area, for example of one tab or one row.
        if (!area.isNull()) image = image.copy(area);
        QColor background = image.pixelColor(3, 3);
        return {background, text_color(image, background)};
    }

    QWidget window;
    QVBoxLayout* layout;
    bool base_found = false;
};

// The background must match exactly, while the text may be off by less than 40 in total because of
// blended glyph edges. Such slack would be too much for backgrounds: #121826 and #0e1422 differ by
// only 4 + 4 + 4 = 12. A null text colour skips the text check.
void expect_look(const char* what, Look actual, const char* background, const char* text) {
    QVERIFY2(distance(actual.background, QColor(background)) == 0,
             qPrintable(QString("%1 background %2, expected %3")
                            .arg(what, actual.background.name(), background)));
    if (text != nullptr)
        QVERIFY2(
            distance(actual.text, QColor(text)) < 40,
            qPrintable(QString("%1 text %2, expected %3").arg(what, actual.text.name(), text)));
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

  private slots:
    void buttonsInEveryState() {
        // The active pair is expected both under the pointer and while pressed.
        struct Case {
            const char* style;
            const char* bg;
            const char* fg;
            const char* active_bg;
            const char* active_fg;
        };
        const Case cases[] = {
            {"TButton", "#121826", "#d7dde8", "#0e1422", "#00f0ff"},
            {"Accent.TButton", "#121826", "#00f0ff", "#0e1422", "#ff2bd6"},
            {"Danger.TButton", "#121826", "#ff3b3b", "#0e1422", "#ff3b3b"},
        };
        for (const Case& c : cases) {
            ThemedWindow w;
            // Gives the pointer a place to go that is not the button, so that the pressed look can
            // be checked apart from the hovered one.
            auto* other = w.add(new QLabel("pointer rests here"));
            // "TButton" is the look of a plain QPushButton, so no style name is set for it.
            auto* button = w.add(new QPushButton("MMMM WWWW"),
                                 QString(c.style) == "TButton" ? nullptr : c.style);
            w.show();
            expect_look(c.style, ThemedWindow::look(button), c.bg, c.fg);

            QTest::mouseMove(button);
            // Hover arrives as an event after the move, hence the wait before taking the picture.
            QTRY_VERIFY(button->underMouse());
            expect_look("hovered", ThemedWindow::look(button), c.active_bg, c.active_fg);

            QTest::mouseMove(other);
            QTRY_VERIFY(!button->underMouse());
            QTest::mousePress(button, Qt::LeftButton);
            expect_look("pressed", ThemedWindow::look(button), c.active_bg, c.active_fg);
            // Ends the press so that no button is left held down when the next style is tried.
            QTest::mouseRelease(button, Qt::LeftButton);
        }
    }

    void labelsAndFrames() {
        struct Case {
            const char* style;
            const char* bg;
            const char* fg;
            int points;
            bool bold;
        };
        const Case cases[] = {
            {"TLabel", "#0b0d12", "#d7dde8", 10, false},
            {"Card.TLabel", "#121826", "#d7dde8", 10, false},
            {"Muted.TLabel", "#0b0d12", "#8b93a7", 10, false},
            {"H1.TLabel", "#0b0d12", "#d7dde8", 16, true},
            {"H2.TLabel", "#0b0d12", "#d7dde8", 12, true},
        };
        for (const Case& c : cases) {
            ThemedWindow w;
            auto* label =
                w.add(new QLabel("MMMM WWWW"), QString(c.style) == "TLabel" ? nullptr : c.style);
            w.show();
            expect_look(c.style, ThemedWindow::look(label), c.bg, c.fg);
            QCOMPARE(label->font().pointSize(), c.points);
            QCOMPARE(label->font().bold(), c.bold);
            // family() gives the family that was asked for, so this holds even where that font is
            // not installed.
            QCOMPARE(label->font().family(), QString("Segoe UI"));
        }
        ThemedWindow w;
        auto* plain = w.add(new QFrame);
        auto* card = w.add(new QFrame, "Card.TFrame");
        auto* separator = w.add(new QFrame, "TSeparator");
        separator->setFrameShape(QFrame::HLine);
        // Empty frames have no content to give them height, and look() samples three pixels down.
        plain->setMinimumHeight(20);
        card->setMinimumHeight(20);
        w.show();
        expect_look("TFrame", ThemedWindow::look(plain), "#0b0d12", nullptr);
        expect_look("Card.TFrame", ThemedWindow::look(card), "#121826", nullptr);
        // A separator is a thin line, so its top row is read directly instead of through look().
        QCOMPARE(ThemedWindow::picture(separator).pixelColor(separator->width() / 2, 0),
                 QColor("#0f121a"));
        expect_look("window", ThemedWindow::look(&w.window), "#0b0d12", nullptr);
    }

    void ownFontAndColourWinOverTheStyle() {
        ThemedWindow w;
        auto* label = w.add(new QLabel("MMMM"), "Muted.TLabel");
        // Muted.TLabel alone gives a regular font and #8b93a7; bold text in #31ff7a therefore
        // shows that the widget's own settings win. The background is still the theme's.
        set_own_font(label, FONT_UI_B);
        set_own_color(label, "#31ff7a");
        w.show();
        QVERIFY(label->font().bold());
        expect_look("own colour", ThemedWindow::look(label), "#0b0d12", "#31ff7a");
    }

    void notebookTabs() {
        ThemedWindow w;
        auto* nb = w.add(new QTabWidget);
        nb->addTab(new QFrame, "MMMM");
        nb->addTab(new QFrame, "WWWW");
        nb->addTab(new QFrame, "HHHH");
        w.show();
        QTabBar* bar = nb->tabBar();
        // Tabs are not widgets of their own, so the bar is pictured and cut to the rectangle of
        // one tab.
        auto tab_look = [&](int i) { return ThemedWindow::look(bar, bar->tabRect(i)); };
        expect_look("shown tab", tab_look(0), "#0e1422", "#00f0ff");
        expect_look("other tab", tab_look(1), "#121826", "#d7dde8");
        QTest::mouseMove(bar, bar->tabRect(2).center());
        // Takes a new picture on each try until the hover colour shows up.
        QTRY_VERIFY(tab_look(2).background == QColor("#0e1422"));
        expect_look("tab under the pointer", tab_look(2), "#0e1422", "#00f0ff");
        expect_look("pane", ThemedWindow::look(nb->widget(0)), "#0b0d12", nullptr);
    }

    void tableRowsAndHeadings() {
        ThemedWindow w;
        auto* tree = w.add(new QTreeView);
        QStandardItemModel model(3, 2);
        model.setHorizontalHeaderLabels({"MMMM", "WWWW"});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) model.setItem(r, c, new QStandardItem("MMMM"));
        tree->setModel(&model);
        tree->setRootIsDecorated(false);
        w.show();
        // Selecting through the selection model leaves the current row alone, which keeps the
        // selected look apart from the current one.
        tree->selectionModel()->select(
            model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QWidget* rows = tree->viewport();
        // visualRect() is in viewport coordinates, so the picture has to be of the viewport and
        // not of the whole tree.
        auto row_look = [&](int r) {
            QRect rect = tree->visualRect(model.index(r, 0));
            return ThemedWindow::look(rows, rect);
        };
        QCOMPARE(tree->visualRect(model.index(0, 0)).height(), 26);
        expect_look("row", row_look(2), "#121826", "#d7dde8");  // row 0 is the current one
        expect_look("selected row", row_look(1), "#1b2540", "#d7dde8");
        // Three rows of 26 pixels take up 78, so a point near the bottom of the viewport lies in
        // the empty part, which must have the row background too.
        QImage empty = ThemedWindow::picture(rows);
        QCOMPARE(empty.pixelColor(empty.width() / 2, empty.height() - 3), QColor("#121826"));
        QHeaderView* header = tree->header();
        expect_look("heading", ThemedWindow::look(header, header->rect().adjusted(0, 0, -200, 0)),
                    "#0f121a", "#00f0ff");
    }

    void entryTurnsDarkerOnFocusButSpinBoxDoesNot() {
        ThemedWindow w;
        auto* entry = w.add(new QLineEdit("MMMM"));
        auto* spin = w.add(new QSpinBox);
        auto* other = w.add(new QPushButton("x"));
        w.show();
        w.window.activateWindow();
        // Widgets get keyboard focus only in an active window, so the hasFocus() checks below
        // depend on this.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Moves the focus to the button first, so that the entry and the spin box are both
        // pictured without it.
        other->setFocus();
        expect_look("entry", ThemedWindow::look(entry), "#121826", "#d7dde8");
        expect_look("spin box", ThemedWindow::look(spin), "#121826", nullptr);
        entry->setFocus();
        QTRY_VERIFY(entry->hasFocus());
        expect_look("focused entry", ThemedWindow::look(entry), "#0e1422", nullptr);
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        expect_look("focused spin box", ThemedWindow::look(spin), "#121826", nullptr);
    }

    void consoleTextLook() {
        ThemedWindow w;
        auto* view = w.add(new ConsoleTextView);
        // An unbroken run of letters offers no word boundary to wrap at. It fits the width only by
        // breaking anywhere, which the scroll bar maximum of 0 below confirms.
        view->setPlainText(QString("M").repeated(400));
        auto* other = w.add(new QPushButton("x"));
        w.show();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        other->setFocus();
        QImage blurred = ThemedWindow::picture(view);
        // The outermost column is the border, which turns from #0f121a to #00f0ff when the view
        // gets the focus; three pixels above the bottom edge lies the text background.
        QCOMPARE(blurred.pixelColor(0, blurred.height() / 2), QColor("#0f121a"));
        QCOMPARE(blurred.pixelColor(blurred.width() / 2, blurred.height() - 3), QColor("#121826"));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QImage focused = ThemedWindow::picture(view);
        QCOMPARE(focused.pixelColor(0, focused.height() / 2), QColor("#00f0ff"));
        QCOMPARE(view->font().family(), QString("Consolas"));
        QCOMPARE(view->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // The insertion cursor is drawn in the accent colour: find it at the cursor's place.
        view->moveCursor(QTextCursor::End);
        // Puts the cursor on an empty last line, away from the letters, so their pixels cannot be
        // taken for it.
        view->insertPlainText("\n");
        // Widened by one pixel on the left and two on the right, as the cursor itself is very
        // narrow.
        const QRect cursor = view->cursorRect().adjusted(-1, 0, 2, 0);
        // Grabs the viewport anew at each call, because a single picture could fall in the dark
        // half of the blink.
        const auto accent_at_cursor = [&] {
            const QImage image = view->viewport()->grab(cursor).toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == QColor("#00f0ff")) return true;
            return false;
        };
        QTRY_VERIFY(accent_at_cursor());  // the cursor blinks: it shows within one period
    }

    // An unknown base style is reported through base_found, yet the colours and font sizes of the
    // theme must still be applied on top of whatever style is in use.
    void missingBaseStyleStillAppliesTheTable() {
        ThemedWindow w("NoSuchStyle");
        QVERIFY(!w.base_found);
        auto* button = w.add(new QPushButton("MMMM"), "Accent.TButton");
        auto* label = w.add(new QLabel("MMMM"), "H1.TLabel");
        w.show();
        expect_look("accent button", ThemedWindow::look(button), "#121826", "#00f0ff");
        QCOMPARE(label->font().pointSize(), 16);
    }

    // A derived style selects its widget class by the style's name; the rendered looks above
    // show what each row gives.
    void derivedStylesSelectByName() {
        QCOMPARE(selector_for("Accent.TButton"),
                 QString("QPushButton[styleName=\"Accent.TButton\"]"));
        // The plain name selects the whole widget class with no condition on styleName, which is
        // why the tests above leave the name unset for "TButton".
        QCOMPARE(selector_for("TButton"), QString("QPushButton"));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
