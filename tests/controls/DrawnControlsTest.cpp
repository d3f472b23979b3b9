/*
 * Tests the custom-drawn controls by rendering combo items into images and checking pixels, and by
 * driving buttons and tab controls through their public calls and events. The pattern and colour
 * combo tests share two helpers: DrawnItem paints one item into an image, and IsBlack checks a
 * single pixel. The symbol, extended button and tab tests check symbol tables, value text, hover
 * picture swaps, text truncation, fonts and Return/Enter handling. The last test builds a panel of
 * every control and saves screenshots of it and of an open pattern list.
 */
#include "controls/ColorCombo.h"
#include "controls/ColorStatic.h"
#include "controls/ControlPictures.h"
#include "controls/ExtendedButton.h"
#include "controls/PatternCombo.h"
#include "controls/PictureButtons.h"
#include "controls/SymbolButton.h"
#include "controls/TabCtrlExt.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace
{

// The item drawn into a fresh image at the device origin.
template <typename Combo>
QImage DrawnItem(const Combo& combo, int data, bool selected, QSize size = {40, 16})
{
    // RGB32 has no alpha, so pixelColor compares plain colours. The gray fill lets tests tell
    // untouched pixels from ones the item painted white or black.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    // The item rectangle starts at the image origin, so every pixel coordinate in the tests is
    // relative to the item.
    combo.DrawItem(painter, QRect(QPoint(0, 0), size), data, selected);
    return image;
}

bool IsBlack(const QImage& image, int x, int y)
{
    // The comparison is exact, so antialiased grey edge pixels count as not black.
    return image.pixelColor(x, y) == QColor(Qt::black);
}

}  // namespace

TEST(PatternCombo, FillsEachModeOnce)
{
    struct Case
    {
        int mode;
        int items;
        int height;
    };
    // Each row gives a mode's expected item count and item height; the line modes share height 11.
    const Case cases[] = {{CPatternCombo::kModeFill, 24, 16}, {CPatternCombo::kModeLineStyle, 6, 11},
                          {CPatternCombo::kModeLineWidth, 5, 11}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CPatternCombo combo(c.mode);
        combo.Fill(nullptr);
        // A second Fill must leave the count unchanged, so refilling never appends duplicates.
        combo.Fill(nullptr);
        EXPECT_EQ(combo.count(), c.items);
        EXPECT_EQ(combo.ItemHeight(), c.height);
        // Item data equals the item's index, for example 23 for the last fill item.
        EXPECT_EQ(combo.GetItemData(c.items - 1), c.items - 1);
    }
}

TEST(PatternCombo, FillSamples)
{
    CPatternCombo combo;
    // Item 8 is pattern 0, 55 AA ...: inside the frame a pixel is black
    // exactly when x + y is even (bit 0 of each row byte is the left pixel).
    const QImage checker = DrawnItem(combo, 8, false);
    for (int y = 2; y <= 13; ++y)
        for (int x = 2; x <= 37; ++x)
            ASSERT_EQ(IsBlack(checker, x, y), (x + y) % 2 == 0) << x << "," << y;
    // The framed fill inside a white ring.
    EXPECT_TRUE(IsBlack(checker, 1, 1));
    // Along with the checks at 1,1 and the white corners, this shows a 1-pixel black frame inside
    // a 1-pixel white ring, with the fill starting 2 pixels in.
    EXPECT_TRUE(IsBlack(checker, 38, 14));
    EXPECT_EQ(checker.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(checker.pixelColor(39, 15), QColor(Qt::white));

    // Pattern 4 (item 12), FF 88 88 88 ...: full rows 0 and 4, and column 3
    // (bit 3 of 0x88 is set: 0x88 = bits 3 and 7).
    const QImage grid = DrawnItem(combo, 12, false);
    EXPECT_TRUE(IsBlack(grid, 5, 8));    // row 8 % 8 == 0
    EXPECT_TRUE(IsBlack(grid, 11, 9));   // column 11 % 8 == 3
    EXPECT_FALSE(IsBlack(grid, 12, 9));
    EXPECT_TRUE(IsBlack(grid, 15, 10));  // column 15 % 8 == 7

    // Items and their brushes.
    struct Case
    {
        int item;
        Qt::BrushStyle style;
        QColor colour;
    };
    // Items 0 to 7 map to built-in brush styles and 8 to 23 to textures. Out-of-range items such
    // as -3 and 24 fall back to solid black.
    const Case cases[] = {
        {0, Qt::SolidPattern, Qt::black},       {1, Qt::SolidPattern, Qt::white},
        {2, Qt::HorPattern, Qt::black},         {3, Qt::VerPattern, Qt::black},
        {4, Qt::FDiagPattern, Qt::black},       {5, Qt::BDiagPattern, Qt::black},
        {6, Qt::CrossPattern, Qt::black},       {7, Qt::DiagCrossPattern, Qt::black},
        {8, Qt::TexturePattern, Qt::black},     {23, Qt::TexturePattern, Qt::black},
        {-3, Qt::SolidPattern, Qt::black},      {24, Qt::SolidPattern, Qt::black},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        const QBrush brush = CPatternCombo::FillBrush(c.item);
        EXPECT_EQ(brush.style(), c.style);
        // Only brushes without a texture have their colour checked.
        if (c.style != Qt::TexturePattern)
        {
            EXPECT_EQ(brush.color(), c.colour);
        }
    }
    // A negative item draws as item 0, one above 23 solid black.
    EXPECT_EQ(DrawnItem(combo, -1, false), DrawnItem(combo, 0, false));
    EXPECT_EQ(DrawnItem(combo, 30, false), DrawnItem(combo, 0, false));
    // Item 0's fill is black at the item's centre, which is also what the out-of-range items above
    // match.
    EXPECT_TRUE(IsBlack(DrawnItem(combo, 0, false), 10, 8));
}

TEST(PatternCombo, LineSamplesAndSelectionFrame)
{
    CPatternCombo styles(CPatternCombo::kModeLineStyle);
    // Height 11 matches the line modes' item height, so row 5 is the middle row.
    const QImage solid = DrawnItem(styles, 0, false, {40, 11});
    const QImage none = DrawnItem(styles, 5, false, {40, 11});
    const QImage dashed = DrawnItem(styles, 1, false, {40, 11});
    int solidBlack = 0, noneBlack = 0, dashedBlack = 0;
    for (int x = 0; x < 40; ++x)
    {
        solidBlack += IsBlack(solid, x, 5);
        noneBlack += IsBlack(none, x, 5);
        dashedBlack += IsBlack(dashed, x, 5);
    }
    // Item 5 draws no line, and dashed item 1 covers some but not all of the 36 pixels that solid
    // item 0 covers.
    EXPECT_EQ(solidBlack, 36);  // from 2 inside the left edge to 2 inside the right
    EXPECT_EQ(noneBlack, 0);
    EXPECT_GT(dashedBlack, 0);
    EXPECT_LT(dashedBlack, 36);
    // An unselected item leaves the corner gray; a selected one paints a black frame there.
    EXPECT_FALSE(IsBlack(solid, 0, 0));
    EXPECT_TRUE(IsBlack(DrawnItem(styles, 0, true, {40, 11}), 0, 0));  // selected: black frame

    CPatternCombo widths(CPatternCombo::kModeLineWidth);
    int thick = 0;
    // Counting black pixels down column 20 measures the line's thickness: item 4 gives 4 pixels.
    const QImage four = DrawnItem(widths, 4, false, {40, 11});
    for (int y = 0; y < 11; ++y)
        thick += IsBlack(four, 20, y);
    EXPECT_EQ(thick, 4);
}

TEST(ColorCombo, SamplesAndSelectionFrames)
{
    CColorCombo combo;
    // AddColor returns the index of the new item, here 0 and then 1.
    EXPECT_EQ(combo.AddColor(CColorCombo::kNoColor), 0);
    EXPECT_EQ(combo.AddColor(0x0000FF), 1);  // red: red in the low byte
    EXPECT_EQ(combo.ItemHeight(), 10);

    // The no-colour sample is a black frame with a black cross through the middle on white.
    const QImage none = DrawnItem(combo, CColorCombo::kNoColor, false, {30, 10});
    EXPECT_TRUE(IsBlack(none, 0, 0));    // frame
    EXPECT_TRUE(IsBlack(none, 29, 9));
    EXPECT_TRUE(IsBlack(none, 2, 5));    // horizontal bar at the middle
    EXPECT_TRUE(IsBlack(none, 27, 5));
    EXPECT_TRUE(IsBlack(none, 15, 2));   // vertical bar at the middle
    EXPECT_EQ(none.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(none.pixelColor(5, 3), QColor(Qt::white));
    // Selected: the complement of white, black.
    EXPECT_EQ(DrawnItem(combo, CColorCombo::kNoColor, true, {30, 10}), none);

    const QImage red = DrawnItem(combo, 0x0000FF, false, {30, 10});
    // Unselected, the frame is drawn in the item's own colour.
    EXPECT_EQ(red.pixelColor(0, 0), QColor(255, 0, 0));
    const QImage redSelected = DrawnItem(combo, 0x0000FF, true, {30, 10});
    // Selected, the frame takes the complement of each channel: red (255,0,0) becomes (0,255,255),
    // while the inside at 5,5 stays red.
    EXPECT_EQ(redSelected.pixelColor(0, 0), QColor(0, 255, 255));
    EXPECT_EQ(redSelected.pixelColor(29, 9), QColor(0, 255, 255));
    EXPECT_EQ(redSelected.pixelColor(5, 5), QColor(255, 0, 0));
}

TEST(SymbolButton, SymbolsOfTheKinds)
{
    struct Case
    {
        int kind;
        const char* text;
        bool greek;
        bool smallO;
    };
    // Kinds 0 to 9 each have a symbol and kind 10 has empty text; only kind 7 sets smallO.
    const Case cases[] = {
        {0, "α", true, false}, {1, "β", true, false},  {2, "γ", true, false}, {3, "μ", true, false},
        {4, "σ", true, false}, {5, "u", false, false}, {6, "k", false, false}, {7, "x", false, true},
        {8, "ξ", true, false}, {9, "h", false, false}, {10, "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const CSymbolButton::Symbol symbol = CSymbolButton::SymbolForKind(c.kind);
        EXPECT_EQ(symbol.text, QString::fromUtf8(c.text));
        EXPECT_EQ(symbol.greek, c.greek);
        EXPECT_EQ(symbol.smallO, c.smallO);
    }
    CSymbolButton button;
    button.SetKind(3);
    button.SetValue(2.5);
    // Decimals set after the value still apply to GetValueText: 2.5 with 3 decimals gives "2.500".
    button.SetDecimals(3);
    EXPECT_EQ(button.GetValueText(), QStringLiteral("2.500"));
    button.SetDecimals(0);
    button.SetValue(-0.6);
    // With 0 decimals, -0.6 rounds away from zero to "-1".
    EXPECT_EQ(button.GetValueText(), QStringLiteral("-1"));
}

TEST(ExtendedButton, HoverPicture)
{
    QWidget window;
    // The first picture is shown at rest and the second on hover; the window owns the button as
    // its parent.
    auto* button = new CExtendedButton(ControlPicture::kCalculateRp, ControlPicture::kCalculateRpHover, &window);
    window.show();
    EXPECT_EQ(button->GetImage(), ControlPicture::kCalculateRp);
    // An Enter event switches to the hover picture and a Leave event switches back.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->GetImage(), ControlPicture::kCalculateRpHover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->GetImage(), ControlPicture::kCalculateRp);
    button->SetImage(ControlPicture::kCalculatePfHover);
    // After an unrelated SetImage, ShowNormalImage restores the normal picture given at
    // construction.
    button->ShowNormalImage();
    EXPECT_EQ(button->GetImage(), ControlPicture::kCalculateRp);
}

TEST(TabCtrlExt, TextsFontsAndEnter)
{
    const QString longText(70, QLatin1Char('t'));
    // Text longer than 63 characters is cut to its first 63 with no ellipsis; short text is
    // unchanged.
    EXPECT_EQ(CTabCtrlExt::DisplayText(longText), QString(63, QLatin1Char('t')));
    EXPECT_EQ(CTabCtrlExt::DisplayText(QStringLiteral("AM")), QStringLiteral("AM"));

    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new CTabCtrlExt(&dialog);
    tabs->addTab(QStringLiteral("Annual maxima"));
    tabs->addTab(QStringLiteral("Peaks over threshold"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // The default button accepts the dialog, so if the tab control let Return or Enter through,
    // the dialog would close with a nonzero result.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(tabs);
    layout->addWidget(ok);
    // The selected font gets weight 700 and the other font weight 400; the fifth argument, true,
    // makes the other font italic, as checked below.
    tabs->SetFonts(700, false, false, 400, true, false);
    EXPECT_EQ(tabs->GetSelectedFont().weight(), QFont::Bold);
    EXPECT_TRUE(tabs->GetOtherFont().italic());
    // The widget's own font takes the heavier weight of the two.
    EXPECT_EQ(tabs->font().weight(), QFont::Bold);  // the heavier of the two
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The window must be active before the key clicks reach the focused tab control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Return);
    QTest::keyClick(tabs, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    // Result 0 together with a visible dialog shows that neither key reached the default button.
    EXPECT_EQ(dialog.result(), 0);
    // Tab height follows the selected font: its line height plus 2.
    EXPECT_EQ(tabs->tabRect(0).height(), QFontMetrics(tabs->GetSelectedFont()).height() + 2);
}

TEST(DrawnControls, Screenshot)
{
    // A panel of every drawn control, for looking at them.
    QWidget window;
    auto* form = new QFormLayout(&window);
    auto* colours = new CColorCombo(&window);
    // The no-colour item comes first, so index 1 selects the red sample 0x0000FF.
    for (int colour : {CColorCombo::kNoColor, 0x0000FF, 0x00FF00, 0xFF0000, 0x5F5FFF})
        colours->AddColor(colour);
    colours->setCurrentIndex(1);
    form->addRow(QStringLiteral("Colour:"), colours);
    auto* patterns = new CPatternCombo(CPatternCombo::kModeFill, &window);
    // Each pattern combo is filled once with the window as the argument before an item is
    // selected.
    patterns->Fill(&window);
    patterns->setCurrentIndex(8);
    form->addRow(QStringLiteral("Fill pattern:"), patterns);
    auto* styles = new CPatternCombo(CPatternCombo::kModeLineStyle, &window);
    styles->Fill(&window);
    styles->setCurrentIndex(3);
    form->addRow(QStringLiteral("Line style:"), styles);
    auto* widths = new CPatternCombo(CPatternCombo::kModeLineWidth, &window);
    widths->Fill(&window);
    widths->setCurrentIndex(3);
    form->addRow(QStringLiteral("Line width:"), widths);
    auto* symbols = new QHBoxLayout;
    for (int kind : {0, 3, 7, 8, 9})
    {
        auto* symbol = new CSymbolButton(&window);
        symbol->SetKind(kind);
        symbol->SetValue(2.5);
        symbols->addWidget(symbol);
    }
    form->addRow(QStringLiteral("Parameters:"), symbols);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(new CButtonCopy(&window));
    pictures->addWidget(new CButtonHelp(&window));
    pictures->addWidget(new CButtonInfo(&window));
    pictures->addWidget(new CButtonZoomIn(&window));
    pictures->addWidget(new CButtonZoomOut(&window));
    pictures->addStretch();
    form->addRow(QStringLiteral("Buttons:"), pictures);
    auto* calculate = new QHBoxLayout;
    calculate->addWidget(new CExtendedButton(ControlPicture::kCalculateRp, ControlPicture::kCalculateRpHover, &window));
    // These arguments are the other way round, so this button shows its hover picture at rest.
    calculate->addWidget(new CExtendedButton(ControlPicture::kCalculatePfHover, ControlPicture::kCalculatePf, &window));
    calculate->addStretch();
    form->addRow(QStringLiteral("Calculator:"), calculate);
    auto* label = new CColorStatic(&window);
    label->setText(QStringLiteral("Maximum flow"));
    label->SetTextColor(Qt::red);
    form->addRow(QStringLiteral("Coloured text:"), label);
    auto* tabs = new CTabCtrlExt(&window);
    tabs->addTab(QStringLiteral("Annual maxima"));
    tabs->addTab(QStringLiteral("Peaks over threshold"));
    tabs->addTab(QStringLiteral("Catchment"));
    tabs->SetFonts(700, false, false, 400, false, false);
    form->addRow(QStringLiteral("Tabs:"), tabs);
    window.show();
    // The colour set with SetTextColor is returned by GetTextColor.
    EXPECT_EQ(label->GetTextColor(), QColor(Qt::red));
    tarnel_test::SaveScreenshot(window, QStringLiteral("drawn-controls"));
    // The open list of patterns.
    patterns->showPopup();
    // The popup list is captured through its top-level window, when the view has one.
    if (QWidget* popup = patterns->view()->window())
        tarnel_test::SaveScreenshot(*popup, QStringLiteral("pattern-list"));
    // Hiding the popup closes the list before the window and its children are destroyed.
    patterns->hidePopup();
}
