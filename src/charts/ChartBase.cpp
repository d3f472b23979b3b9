/*
 * Draws the parts every chart shares, exports the drawing and fills text templates.
 * BaseChart::Paint runs Layout, then draws in this order: background, raised frame, edge, the
 * content from PaintContent, titles, free texts and legend, so each later part draws over the
 * earlier ones. The legend's entries come from LayerLegendEntries with the legend's own keys
 * merged in. ChartDrawArea records lines, circles and texts and replays them in the order added.
 * makeChart builds the whole file in memory, choosing the encoder by the path's suffix, before
 * anything is written.
 */
#include "charts/ChartBase.h"

#include "charts/ChartFormat.h"
#include "charts/ChartTextCache.h"
#include "controls/GifImage.h"
#include "controls/ImageSaveReasons.h"
#include "controls/SvgDrawing.h"
#include "files/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{

// Legend geometry in pixels: the column a line sample takes, the side of a box sample, the gap
// between sample and text (half of it) or between entries (twice it), and the padding around all
// entries.
constexpr int kLegendSampleWidth = 20;
constexpr int kLegendBoxSample = 10;
constexpr int kLegendGap = 6;
constexpr int kLegendPadding = 4;
// The compact form's titles: this far apart, and this far at least from the
// chart's sides.
constexpr double kCompactTitleGap = 2;
constexpr double kCompactTitleSide = 4;
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5, rounded to 3780.
constexpr int kDotsPerMetre = 3780;  // 96 dpi
// The SVG resolution, and the PDF page scale: a page is the pixel size times 72/96 in points, so
// an 800-pixel-wide chart gives a page 600 points wide.
constexpr int kChartResolution = 96;
// Used for every format except PNG and BMP; among the suffixes accepted below, that is only JPEG.
constexpr int kJpegQuality = 90;
// PNG: a light compression. Charts are large flat areas, so the files grow by
// about a tenth while encoding takes about a third less time than at zlib's
// default level.
constexpr int kPngQuality = 80;

// Null for a negative or out-of-range field number, so callers can fall back to another list or an
// empty value.
const ChartExtraField* FieldAt(const std::vector<ChartExtraField>& fields, int n)
{
    return n >= 0 && n < static_cast<int>(fields.size()) ? &fields[static_cast<std::size_t>(n)] : nullptr;
}

ChartFieldValue FieldValue(const ChartExtraField& field, int index)
{
    // A text field gives the text at the point's index, and an index outside the list gives an
    // empty value. Any field that is not texts is read as numbers, with the same range rule.
    if (const auto* texts = std::get_if<std::vector<QString>>(&field))
        return index >= 0 && index < static_cast<int>(texts->size()) ? ChartFieldValue((*texts)[index])
                                                                      : ChartFieldValue();
    const auto& numbers = std::get<std::vector<double>>(field);
    return index >= 0 && index < static_cast<int>(numbers.size()) ? ChartFieldValue(numbers[index])
                                                                   : ChartFieldValue();
}

// "fieldN" or "dsdiFieldN": N, else -1.
int FieldNumber(const QString& field, QLatin1String prefix)
{
    // Case-sensitive prefix test. "field3" gives 3 and "fieldx" gives -1. "field-2" gives -2,
    // which callers reject because they accept only n >= 0.
    if (!field.startsWith(prefix))
        return -1;
    bool ok = false;
    const int n = field.mid(prefix.size()).toInt(&ok);
    return ok ? n : -1;
}

}  // namespace

// --- Legend

ChartLegend::ChartLegend(int x, int y, bool vertical, const QString& font, double size)
    : m_x(x), m_y(y), m_vertical(vertical), m_font(font), m_size(size)
{
}

void ChartLegend::AddKey(int position, const QString& text, ChartColour colour, int lineWidth)
{
    ChartLegendEntry entry;
    entry.text = text;
    entry.colour = colour;
    entry.lineWidth = lineWidth;
    // A key with no line width gets a filled box sample instead of a line.
    entry.box = lineWidth <= 0;
    m_keys.push_back({position, entry});
}

std::vector<ChartLegendEntry> ChartLegend::Merge(std::vector<ChartLegendEntry> entries) const
{
    // Works on a copy so Merge stays const. stable_sort keeps keys with equal positions in the
    // order they were added.
    std::vector<Key> keys = m_keys;
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.position < b.position; });
    // Each key goes before the entry now at its position; keys past the end
    // follow in position order.
    for (const Key& key : keys)
    {
        // Positions count the merged list, because each insert shifts the entries after it. With
        // entries A, B, C and keys at 1 and 2 the result is A, K1, K2, B, C. A negative position
        // goes first. A key at 9 with three entries is clamped to the end.
        const std::size_t at = static_cast<std::size_t>(std::clamp(key.position, 0, static_cast<int>(entries.size())));
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), key.entry);
    }
    return entries;
}

QSizeF ChartLegend::Measure(const std::vector<ChartLegendEntry>& entries, std::vector<double>& widths,
                            double& rowHeight) const
{
    ChartTextCache& cache = ChartTextCache::ForThread();
    const ChartTextCache::Font& font = cache.GetFont(m_font, m_size);
    // A row fits the taller of the font and the box sample, plus 2 pixels.
    rowHeight = std::max(font.height, static_cast<double>(kLegendBoxSample)) + 2;
    widths.clear();
    double width = 0;
    double height = 0;
    for (const ChartLegendEntry& entry : entries)
    {
        // An entry's width is the sample column, half a gap, then the text. Vertical legends take
        // the widest entry and add one row per entry. Horizontal ones add two gaps between entries
        // but none before the first.
        widths.push_back(kLegendSampleWidth + kLegendGap / 2.0 + cache.Width(font, entry.text));
        if (m_vertical)
            width = std::max(width, widths.back()), height += rowHeight;
        else
            width += widths.back() + (width > 0 ? kLegendGap * 2 : 0), height = rowHeight;
    }
    // Padding on both sides of each dimension. Rect and Paint return early on no entries, so this
    // size is never used empty.
    return {width + 2 * kLegendPadding, height + 2 * kLegendPadding};
}

QRectF ChartLegend::Rect(const std::vector<ChartLegendEntry>& entries) const
{
    if (entries.empty())
        return {};
    std::vector<double> widths;
    double rowHeight = 0;
    const QSizeF size = Measure(entries, widths, rowHeight);
    // The measured size hangs from the legend's point by its alignment.
    return QRectF(ChartAlignedTopLeft(m_alignment, QPointF(m_x, m_y), size), size);
}

QRectF ChartLegend::ContentRect(const std::vector<ChartLegendEntry>& entries) const
{
    const QRectF rect = Rect(entries);
    // With neither background nor edge set, the padding is invisible, so the content rect drops
    // it. With either set, the drawn box itself counts. The test compares the colour values as
    // set, not their table alpha.
    if (rect.isEmpty() || m_background != Chart::Transparent || m_edge != Chart::Transparent)
        return rect;
    return rect.adjusted(kLegendPadding, kLegendPadding, -kLegendPadding, -kLegendPadding);
}

void ChartLegend::Paint(QPainter& painter, const std::vector<ChartLegendEntry>& entries,
                        const ChartColourTable& colours) const
{
    if (entries.empty())
        return;
    ChartTextCache& cache = ChartTextCache::ForThread();
    const ChartTextCache::Font& font = cache.GetFont(m_font, m_size);
    std::vector<double> widths;
    double rowHeight = 0;
    const QSizeF size = Measure(entries, widths, rowHeight);
    const QPointF topLeft = ChartAlignedTopLeft(m_alignment, QPointF(m_x, m_y), size);
    const QColor background = colours.ToQColor(m_background);
    const QColor edge = colours.ToQColor(m_edge);
    // The box is drawn when either colour is visible after the table lookup; an invisible one gets
    // no pen or no brush.
    if (background.alpha() > 0 || edge.alpha() > 0)
    {
        painter.setPen(edge.alpha() > 0 ? QPen(edge, 1) : QPen(Qt::NoPen));
        painter.setBrush(background.alpha() > 0 ? QBrush(background) : QBrush(Qt::NoBrush));
        // Inset by half a pixel so the 1-pixel edge falls on pixel centres inside the measured
        // size.
        painter.drawRect(QRectF(topLeft, size).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.setFont(font.font);
    double x = topLeft.x() + kLegendPadding;
    double y = topLeft.y() + kLegendPadding;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const ChartLegendEntry& entry = entries[i];
        const double middle = y + rowHeight / 2;
        const QPointF sampleCentre(x + kLegendSampleWidth / 2.0, middle);
        // An entry whose colour is Transparent gets no sample, but its text still starts at the
        // same x, so the texts stay in one column.
        if (entry.colour != Chart::Transparent)
        {
            const QColor colour = colours.ToQColor(entry.colour);
            if (entry.box)
            {
                // KeyOwnColour borders each box in its own fill colour.
                const ChartColour border = m_keyBorder == Chart::KeyOwnColour ? entry.colour : m_keyBorder;
                const QColor borderColour = colours.ToQColor(border);
                painter.setPen(borderColour.alpha() > 0 ? QPen(borderColour, 1) : QPen(Qt::NoPen));
                painter.setBrush(colour);
                painter.drawRect(QRectF(sampleCentre.x() - kLegendBoxSample / 2.0, middle - kLegendBoxSample / 2.0,
                                        kLegendBoxSample, kLegendBoxSample));
            }
            else if (entry.lineWidth > 0)
            {
                painter.setPen(ChartLinePen(colours, entry.colour, entry.lineWidth));
                painter.drawLine(QPointF(x, middle), QPointF(x + kLegendSampleWidth, middle));
            }
            if (entry.symbol != Chart::NoSymbol)
            {
                // An automatic fill takes the entry's colour, and an automatic edge takes the
                // fill. The symbol is capped at the box sample plus 2, which is 12 pixels.
                const ChartColour fill = entry.symbolFill == Chart::AutoColour ? entry.colour : entry.symbolFill;
                const ChartColour symbolEdge = entry.symbolEdge == Chart::AutoColour ? fill : entry.symbolEdge;
                DrawChartSymbol(painter, sampleCentre, entry.symbol, std::min(entry.symbolSize, kLegendBoxSample + 2),
                                colours.ToQColor(fill), colours.ToQColor(symbolEdge), 1);
            }
        }
        painter.setPen(colours.ToQColor(m_fontColour));
        // The baseline centres the font's height in the row: middle minus half the height plus the
        // ascent.
        cache.DrawLine(painter, font,
                       QPointF(x + kLegendSampleWidth + kLegendGap / 2.0, middle - font.height / 2 + font.ascent),
                       entry.text);
        // Moves on by the width measured for this entry, so Paint and Measure agree on where each
        // entry stands.
        if (m_vertical)
            y += rowHeight;
        else
            x += widths[i] + kLegendGap * 2;
    }
}

// --- Dynamic layer

void ChartDrawArea::Line(double x1, double y1, double x2, double y2, ChartColour colour, int width)
{
    // Items are only recorded here; Paint draws them later in the order added, so later items
    // cover earlier ones.
    Item item;
    item.kind = Item::Kind::Line;
    item.a = QPointF(x1, y1);
    item.b = QPointF(x2, y2);
    item.colour = colour;
    item.width = width;
    m_items.push_back(item);
}

void ChartDrawArea::Circle(double x, double y, double radius, ChartColour edge, ChartColour fill)
{
    Item item;
    item.kind = Item::Kind::Circle;
    item.a = QPointF(x, y);
    item.radius = radius;
    item.colour = edge;
    item.fill = fill;
    m_items.push_back(item);
}

void ChartDrawArea::Text(double x, double y, const QString& text, const QString& font, double size,
                         ChartColour colour, int alignment)
{
    Item item;
    item.kind = Item::Kind::Text;
    item.a = QPointF(x, y);
    item.text = ChartTextBox(text, font, size, colour);
    item.text.SetAlignment(alignment);
    m_items.push_back(item);
}

void ChartDrawArea::Paint(QPainter& painter, const ChartColourTable& colours) const
{
    // save and restore keep the antialiasing, pen and brush set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Item& item : m_items)
    {
        switch (item.kind)
        {
        case Item::Kind::Line:
            painter.setPen(ChartLinePen(colours, item.colour, item.width));
            painter.drawLine(item.a, item.b);
            break;
        case Item::Kind::Circle: {
            const QColor edge = colours.ToQColor(item.colour);
            const QColor fill = colours.ToQColor(item.fill);
            // A fully transparent edge or fill draws no outline or no interior.
            painter.setPen(edge.alpha() > 0 ? QPen(edge, 1) : QPen(Qt::NoPen));
            painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));
            painter.drawEllipse(item.a, item.radius, item.radius);
            break;
        }
        case Item::Kind::Text:
            item.text.Draw(painter, item.a, colours);
            break;
        }
    }
    painter.restore();
}

// --- Chart

QByteArray DrawWhiteSvg(int width, int height, const std::function<void(QPainter&)>& draw)
{
    return DrawSvg(width, height, draw, true, kChartResolution);
}

// Width and height are at least 1 pixel and the raised frame at least 0, so MakeImage never
// creates an empty image.
BaseChart::BaseChart(int width, int height, ChartColour background, ChartColour edge, int raised)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_background(background),
      m_edge(edge),
      m_raised(std::max(0, raised))
{
}

BaseChart::~BaseChart() = default;

ChartColour BaseChart::DashColour(ChartColour colour, int pattern)
{
    // Registers the pattern in the colour table and returns the colour value that stands for it;
    // ZoneColour does the same for a colour that changes at x.
    return m_colours.AddDash(colour, pattern);
}

ChartColour BaseChart::ZoneColour(double x, ChartColour below, ChartColour above)
{
    return m_colours.AddZone(x, below, above);
}

ChartTextBox* BaseChart::AddTitle(const QString& text, const QString& font, double size, ChartColour colour,
                                  ChartColour background, ChartColour edge)
{
    // 8 is top centre; see the alignment grid in PlaceTitles.
    return AddTitle(8, text, font, size, colour, background, edge);
}

ChartTextBox* BaseChart::AddTitle(int alignment, const QString& text, const QString& font, double size,
                                  ChartColour colour, ChartColour background, ChartColour edge)
{
    auto title = std::make_unique<ChartTextBox>(text, font, size, colour);
    title->SetBackground(background, edge);
    // An alignment outside 1–9 falls back to top centre.
    title->SetAlignment(alignment >= 1 && alignment <= 9 ? alignment : 8);
    m_titles.push_back(std::move(title));
    return m_titles.back().get();
}

ChartLegend* BaseChart::AddLegend(int x, int y, bool vertical, const QString& font, double size)
{
    // Replaces any legend added before.
    m_legend = std::make_unique<ChartLegend>(x, y, vertical, font, size);
    return m_legend.get();
}

ChartTextBox* BaseChart::AddText(double x, double y, const QString& text, const QString& font, double size,
                                 ChartColour colour, int alignment, double angle, bool vertical)
{
    auto box = std::make_unique<ChartTextBox>(text, font, size, colour);
    box->SetPos(x, y);
    box->SetAlignment(alignment);
    // The vertical flag only turns a text whose angle is 0, to 90; any other angle is kept as
    // given.
    box->SetAngle(vertical && angle == 0 ? 90 : angle);
    m_texts.push_back(std::move(box));
    return m_texts.back().get();
}

bool BaseChart::IsGroundColour(const QColor& colour) const
{
    // True only when the colour is exactly what the chart's ground shows: no raised frame, an
    // invisible edge, and a fully opaque background equal to the colour.
    const QColor background = m_colours.ToQColor(m_background);
    return m_raised == 0 && m_colours.ToQColor(m_edge).alpha() == 0 && background.alpha() == 255 &&
           background == colour;
}

// Draws nothing here; Paint calls it between the frame and the titles.
void BaseChart::PaintContent(QPainter&)
{
}

void BaseChart::Paint(QPainter& painter)
{
    // The layout must be fixed before anything is drawn, since titles, legend and content depend
    // on it.
    Layout();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF whole(0, 0, m_width, m_height);
    const QColor background = m_colours.ToQColor(m_background);
    if (background.alpha() > 0)
        painter.fillRect(whole, background);
    if (m_raised > 0)
    {
        // A raised frame: light along the top and left, dark along the others.
        const QColor base = background.alpha() > 0 ? background : QColor(Qt::white);
        // Ring i is inset by i pixels, with a half-pixel offset for pixel centres. A raise of 3
        // draws three nested rings, lighter on the top and left, darker on the bottom and right.
        for (int i = 0; i < m_raised; ++i)
        {
            painter.setPen(QPen(base.lighter(140), 1));
            painter.drawLine(QPointF(i + 0.5, i + 0.5), QPointF(m_width - i - 0.5, i + 0.5));
            painter.drawLine(QPointF(i + 0.5, i + 0.5), QPointF(i + 0.5, m_height - i - 0.5));
            painter.setPen(QPen(base.darker(140), 1));
            painter.drawLine(QPointF(i + 0.5, m_height - i - 0.5), QPointF(m_width - i - 0.5, m_height - i - 0.5));
            painter.drawLine(QPointF(m_width - i - 0.5, i + 0.5), QPointF(m_width - i - 0.5, m_height - i - 0.5));
        }
    }
    const QColor edge = m_colours.ToQColor(m_edge);
    if (edge.alpha() > 0)
    {
        painter.setPen(QPen(edge, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    PaintContent(painter);
    for (const PlacedTitle& title : PlaceTitles())
        title.box.Draw(painter, title.anchor, m_colours);
    // The compact form has no room for the free texts and the legend.
    if (!m_compact)
    {
        for (const auto& text : m_texts)
            text->Draw(painter, m_colours);
        if (m_legend)
            m_legend->Paint(painter, LegendEntries(), m_colours);
    }
    painter.restore();
}

std::vector<BaseChart::PlacedTitle> BaseChart::PlaceTitles() const
{
    std::vector<PlacedTitle> placed;
    // The first compact title's top; each later one stacks below the one before.
    double top = kCompactTitleTop;
    for (const auto& title : m_titles)
    {
        PlacedTitle shown{*title, QPointF()};
        if (m_compact)
        {
            // Stacked from the top, centred, in the smaller font.
            shown.box.SetFont(title->FontName(), std::min(title->FontSize(), kCompactTitlePoints));
            shown.box.SetMargin(0);
            shown.box.SetAlignment(8);
            shown.box.SetText(ChartElidedText(title->Text(), shown.box.FontName(), shown.box.FontSize(),
                                              m_width - 2.0 * kCompactTitleSide));
            shown.anchor = QPointF(m_width / 2.0, top);
            // The next title starts below this one's height plus the 2-pixel gap.
            top += shown.box.Size().height() + kCompactTitleGap;
        }
        else
        {
            const int alignment = title->Alignment();
            // Alignments form a 3x3 grid. Row (a-1)/3 is 2 for 7–9, anchored at the top (y 0), 1
            // for 4–6 at mid height, and 0 for 1–3 at the bottom. Column (a-1)%3 picks left,
            // centre or right. So 8 gives (width/2, 0).
            const int row = (alignment - 1) / 3;
            const int column = (alignment - 1) % 3;
            const double x = column == 0 ? 0 : (column == 1 ? m_width / 2.0 : m_width);
            const double y = row == 2 ? 0 : (row == 1 ? m_height / 2.0 : m_height);
            shown.anchor = QPointF(x, y);
            // Elided to the chart's width less the title's own left and right margins.
            shown.box.SetText(ChartElidedText(title->Text(), title->FontName(), title->FontSize(),
                                              m_width - title->MarginLeft() - title->MarginRight()));
        }
        placed.push_back(std::move(shown));
    }
    return placed;
}

double BaseChart::CompactTitlesHeight() const
{
    double height = 0;
    // Each placed title adds its height and one gap: two titles 10 pixels high give 24.
    for (const PlacedTitle& title : PlaceTitles())
        height += title.box.Size().height() + kCompactTitleGap;
    return height;
}

std::vector<ChartTextPlace> BaseChart::TextPlaces() const
{
    std::vector<ChartTextPlace> places;
    // Only non-empty texts are listed, with the rects they are drawn in. The compact form lists
    // titles alone, matching what Paint draws there.
    for (const PlacedTitle& title : PlaceTitles())
        if (!title.box.Text().isEmpty())
            places.push_back({ChartTextPlace::Kind::Title, title.box.Text(), title.box.TextRect(title.anchor)});
    if (m_compact)
        return places;
    for (const auto& text : m_texts)
        if (!text->Text().isEmpty())
            places.push_back({ChartTextPlace::Kind::Text, text->Text(), text->TextRect(text->Pos())});
    if (m_legend)
        if (const QRectF legend = m_legend->ContentRect(LegendEntries()); !legend.isEmpty())
            places.push_back({ChartTextPlace::Kind::Legend, QString(), legend});
    return places;
}

QImage BaseChart::MakeImage()
{
    QImage image;
    MakeImage(image);
    return image;
}

void BaseChart::MakeImage(QImage& image)
{
    // A given image of the right size and format is reused; any other is replaced.
    if (image.width() != m_width || image.height() != m_height || image.format() != QImage::Format_RGB32)
        image = QImage(m_width, m_height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    // An opaque background covers the whole image as the chart is painted;
    // only a see-through one shows the white ground under it.
    if (m_colours.ToQColor(m_background).alpha() < 255)
        image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    painter.end();
}

// The encoder is chosen by the path's lower-case suffix. When encoding fails or yields no bytes,
// the reason is stored in error (if given) and nothing is written.
bool BaseChart::makeChart(const QString& path, std::string* error)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    const auto fail = [error](const char* reason) {
        if (error)
            *error = reason;
        return false;
    };
    QByteArray bytes;
    if (extension == QLatin1String("svg"))
        bytes = DrawWhiteSvg(m_width, m_height, [this](QPainter& painter) { Paint(painter); });
    else if (extension == QLatin1String("pdf"))
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kChartResolution);
        writer.setPageSize(QPageSize(QSizeF(m_width * 72.0 / kChartResolution, m_height * 72.0 / kChartResolution),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(kImageNotDrawnReason);
        // Fills white before painting, so a see-through background shows white as in the raster
        // and SVG outputs.
        painter.fillRect(QRectF(0, 0, m_width, m_height), Qt::white);
        Paint(painter);
        painter.end();
    }
    else if (extension == QLatin1String("gif"))
        bytes = EncodeGifImage(MakeImage());
    else
    {
        const char* format = nullptr;
        if (extension == QLatin1String("png"))
            format = "png";
        else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
            format = "jpg";
        else if (extension == QLatin1String("bmp"))
            format = "bmp";
        if (!format)
            return fail(kImageFormatUnknownReason);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        // PNG gets its light compression and BMP no quality setting; JPEG gets 90.
        if (extension == QLatin1String("png"))
            writer.setQuality(kPngQuality);
        else if (extension != QLatin1String("bmp"))
            writer.setQuality(kJpegQuality);
        if (!writer.write(MakeImage()))
            return fail(kImageNotDrawnReason);
    }
    // Catches an SVG or GIF encoder that produced nothing, as well as an empty buffer from the
    // other paths.
    if (bytes.isEmpty())
        return fail(kImageNotDrawnReason);
    return WriteFileAtomically(path.toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

QString BaseChart::TitleOfTemplate(const QString& extra)
{
    // Compiled once. From the template "title='Flow {value}'" it returns "Flow {value}"; without a
    // title='…' part, the whole text is the title.
    static const QRegularExpression title(QStringLiteral("title='([^']*)'"));
    const QRegularExpressionMatch match = title.match(extra);
    return match.hasMatch() ? match.captured(1) : extra;
}

std::vector<ChartHotspot> BaseChart::ImageMap(const QString& extra)
{
    // Lays out first so the hotspots match the painted positions. Here no hotspots are added,
    // offset from the origin.
    Layout();
    std::vector<ChartHotspot> hotspots;
    AddHotspots(hotspots, TitleOfTemplate(extra), QPoint(0, 0));
    return hotspots;
}

void BaseChart::AddHotspots(std::vector<ChartHotspot>&, const QString&, QPoint) const
{
}

std::vector<ChartLegendEntry> BaseChart::LegendEntries() const
{
    std::vector<ChartLegendEntry> entries = LayerLegendEntries();
    // Without a legend there are no extra keys, so the layers' entries are used as they are.
    return m_legend ? m_legend->Merge(std::move(entries)) : entries;
}

QString BaseChart::FillTemplate(const QString& text, const ChartPointFields& point) const
{
    // Names resolve in this order: dataSetName, value or y, x, z (empty when it holds no value),
    // dsdiFieldN, then fieldN. Any other name gives an empty value.
    return FillChartTemplate(text, [&](const QString& field) -> ChartFieldValue {
        if (field == QLatin1String("dataSetName"))
            return point.dataSetName;
        if (field == QLatin1String("value") || field == QLatin1String("y"))
            return point.value;
        if (field == QLatin1String("x"))
            return point.x;
        if (field == QLatin1String("z"))
            return Chart::IsNoValue(point.z) ? ChartFieldValue() : ChartFieldValue(point.z);
        if (const int n = FieldNumber(field, QLatin1String("dsdiField")); n >= 0)
        {
            // dsdiFieldN is offset by the point's data set: dsdiField1 for data set 2 reads the
            // chart's field 3 at the point's index.
            const ChartExtraField* chartField = FieldAt(m_fields, n + point.dataSet);
            return chartField ? FieldValue(*chartField, point.index) : ChartFieldValue();
        }
        if (const int n = FieldNumber(field, QLatin1String("field")); n >= 0)
        {
            const ChartExtraField* own = point.layerFields ? FieldAt(*point.layerFields, n) : nullptr;
            // The layer's own field N is used when the layer has one; the chart's field N is read
            // only when it does not.
            const ChartExtraField* chosen = own ? own : FieldAt(m_fields, n);
            return chosen ? FieldValue(*chosen, point.index) : ChartFieldValue();
        }
        return {};
    });
}
