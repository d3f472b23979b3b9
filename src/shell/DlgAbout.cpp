/*
 * Builds the About dialog from labels, links, a button and two pictures painted in code, and
 * stacks them in one column of fixed size. No link opens by itself: each label's activation calls
 * CUiHooks::OpenUrl with the address captured when the label was made, so the shown text and the
 * opened address can differ. The start-up checkbox starts as the inverse of the stored
 * hide-welcome setting and writes the inverse back on each click. ShowAboutDialog builds the
 * dialog on the stack with the program's version string and runs it through CUiHooks::RunDialog.
 */
#include "shell/DlgAbout.h"

#include "controls/Addresses.h"
#include "controls/HelpPages.h"
#include "controls/UiHooks.h"
#include "project/ProgramVersion.h"
#include "series/Date.h"
#include "shell/WelcomeScreenSetting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

QString LinkText(const QString& shown)
{
    // The shown text is HTML-escaped because the label renders rich text, and the href is only
    // "#", because the real address travels in MakeLink's lambda.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(shown.toHtmlEscaped());
}

QLabel* MakeLink(const QString& objectName, const QString& shown, const QString& address, QWidget* parent)
{
    auto* link = new QLabel(LinkText(shown), parent);
    link->setObjectName(objectName);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening off, linkActivated is the only route, so every address goes through
    // CUiHooks::OpenUrl.
    link->setOpenExternalLinks(false);
    QObject::connect(link, &QLabel::linkActivated, parent, [address] { CUiHooks::OpenUrl(address); });
    return link;
}

// The product banner: the name over a river's water, in the program's blues.
QPixmap ProductBanner(int width, int height)
{
    QPixmap picture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1.0, QColor(0x2e, 0x75, 0xb6));
    // The pixmap is never filled, so the gradient must cover the whole rectangle.
    painter.fillRect(picture.rect(), sky);
    for (int wave = 0; wave < 3; ++wave)
    {
        QPainterPath path;
        // For the banner's height of 110, the three wave lines sit at 68.2, 81.4 and 94.6 px, each
        // swinging 5 px with its phase shifted 40 px per wave. Their alphas of 45, 70 and 95 make
        // each lower band whiter where it overlaps the ones above.
        const double base = height * (0.62 + 0.12 * wave);
        path.moveTo(0, base);
        for (int x = 0; x <= width; x += 8)
            path.lineTo(x, base + 5.0 * std::sin((x + 40.0 * wave) / 26.0));
        // Closing the path through the bottom corners fills everything below the wave line.
        path.lineTo(width, height);
        path.lineTo(0, height);
        path.closeSubpath();
        painter.fillPath(path, QColor(255, 255, 255, 45 + 25 * wave));
    }
    QFont font = painter.font();
    font.setBold(true);
    // With height 110 the integer arithmetic gives a 41 px name, a 15 px subtitle and a text box
    // 63 px tall and 424 px wide after the 18 px margins.
    font.setPixelSize(height * 38 / 100);
    font.setLetterSpacing(QFont::PercentageSpacing, 112);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 0, width - 36, height * 58 / 100), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("TARNEL"));
    QFont small = painter.font();
    small.setBold(false);
    small.setLetterSpacing(QFont::PercentageSpacing, 100);
    small.setPixelSize(height * 14 / 100);
    painter.setFont(small);
    // The subtitle uses the same box as the name, aligned bottom-right, so it sits under the
    // name's right end in the upper part of the banner.
    painter.drawText(QRect(18, 0, width - 36, height * 58 / 100), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Flood frequency estimation"));
    return picture;
}

// The user guide's picture: an open book.
QIcon UserGuideIcon(int size)
{
    QPixmap picture(size, size);
    // Unlike the banner, the icon leaves its corners outside the book visible, so the pixmap
    // starts transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x79), s / 16.0));
    painter.setBrush(QColor(0xf4, 0xf8, 0xfc));
    QPainterPath left;
    left.moveTo(s * 0.5, s * 0.25);
    left.quadTo(s * 0.3, s * 0.15, s * 0.08, s * 0.22);
    left.lineTo(s * 0.08, s * 0.82);
    left.quadTo(s * 0.3, s * 0.75, s * 0.5, s * 0.85);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(s * 0.5, s * 0.25);
    right.quadTo(s * 0.7, s * 0.15, s * 0.92, s * 0.22);
    right.lineTo(s * 0.92, s * 0.82);
    right.quadTo(s * 0.7, s * 0.75, s * 0.5, s * 0.85);
    right.closeSubpath();
    painter.drawPath(left);
    painter.drawPath(right);
    painter.setPen(QPen(QColor(0x2e, 0x75, 0xb6), s / 24.0));
    for (int line = 0; line < 3; ++line)
    {
        // The lines sit at 0.38, 0.51 and 0.64 of the size, and each dips by 0.02 of the size
        // toward the spine on both pages.
        const double y = s * (0.38 + 0.13 * line);
        painter.drawLine(QPointF(s * 0.16, y), QPointF(s * 0.42, y + s * 0.02));
        painter.drawLine(QPointF(s * 0.58, y + s * 0.02), QPointF(s * 0.84, y));
    }
    return QIcon(picture);
}

}  // namespace

CDlgAbout::CDlgAbout(const QString& versionText, CSettingsStore& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About TARNEL"));

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("productPicture"));
    banner->setPixmap(ProductBanner(460, 110));

    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("version"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* build = new QLabel(QStringLiteral("Build: %1").arg(QString::fromStdString(GetBuildIdentifier())), this);
    build->setObjectName(QStringLiteral("build"));
    build->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QString webSite = QString::fromUtf8(Addresses::kMakerWebSite);
    const QString support = QString::fromUtf8(Addresses::kSupportEmail);
    QLabel* webLink = MakeLink(QStringLiteral("webSite"), webSite, webSite, this);
    QLabel* supportLink =
        MakeLink(QStringLiteral("support"), support, QStringLiteral("mailto:%1").arg(support), this);
    QLabel* newsletterLink = MakeLink(QStringLiteral("newsletter"),
                                      QStringLiteral("Sign up to the mailing list for product updates"),
                                      QString::fromUtf8(Addresses::kNewsletterPage), this);

    auto* userGuide = new QPushButton(UserGuideIcon(32), QStringLiteral("User Guide"), this);
    userGuide->setObjectName(QStringLiteral("userGuide"));
    userGuide->setIconSize(QSize(32, 32));
    // Without auto-default the guide button never takes Enter from Close, the dialog's default
    // button.
    userGuide->setAutoDefault(false);
    connect(userGuide, &QPushButton::clicked, this, [] { ShowHelpHome(); });

    m_showOnStartup = new QCheckBox(QStringLiteral("Show on Startup"), this);
    m_showOnStartup->setObjectName(QStringLiteral("showOnStartup"));
    m_showOnStartup->setChecked(!GetHideWelcomeScreen(m_settings));
    // clicked fires only on the user's action, not on the setChecked above, so building the dialog
    // writes no setting.
    connect(m_showOnStartup, &QCheckBox::clicked, this, &CDlgAbout::OnShowOnStartupClicked);

    auto* notice = new QLabel(OwnershipNotice(), this);
    notice->setObjectName(QStringLiteral("ownership"));
    notice->setWordWrap(true);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* contacts = new QGridLayout;
    contacts->setHorizontalSpacing(12);
    contacts->addWidget(new QLabel(QStringLiteral("Website:"), this), 0, 0);
    contacts->addWidget(webLink, 0, 1);
    contacts->addWidget(new QLabel(QStringLiteral("Technical support:"), this), 1, 0);
    contacts->addWidget(supportLink, 1, 1);
    contacts->addWidget(newsletterLink, 2, 0, 1, 2);
    contacts->setColumnStretch(1, 1);

    auto* guideRow = new QHBoxLayout;
    guideRow->addWidget(userGuide);
    guideRow->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showOnStartup);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(version);
    layout->addWidget(build);
    layout->addSpacing(8);
    layout->addLayout(contacts);
    layout->addSpacing(8);
    layout->addLayout(guideRow);
    layout->addSpacing(8);
    layout->addWidget(notice);
    layout->addSpacing(4);
    layout->addLayout(bottom);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CDlgAbout::OwnershipNotice()
{
    // The year is read from CDateTime::Now() on each call.
    return QStringLiteral("\u00A9 %1 Brenmoor. All rights reserved.").arg(CDateTime::Now().GetYear());
}

void CDlgAbout::OnShowOnStartupClicked(bool checked)
{
    SetHideWelcomeScreen(m_settings, !checked);
}

void ShowAboutDialog(CSettingsStore& settings, QWidget* parent)
{
    CDlgAbout dialog(QString::fromStdString(GetVersionString()), settings, parent);
    // The dialog lives only for this modal run, and the checkbox has already saved any change.
    CUiHooks::RunDialog(dialog);
}
