// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>

#include "foundation/program_version.h"
#include "widgets/controls.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

QString link(const char* url, const QString& text) {
    return QString("<a href=\"%1\" style=\"color:%2\">%3</a>")
        .arg(QString(url).toHtmlEscaped(), C_ACCENT, text.toHtmlEscaped());
}

// The program's own text, so rich text is safe here; nothing from outside reaches it.
QString about_text() {
    return QString(
               "<p>Keeps watch of the weather at chosen places and of the earthquakes "
               "worldwide.</p>"
               "<p>Free software under the %1, version 3 or (at your option) any later "
               "version. It comes with no warranty.</p>"
               "<p>Weather data by %2, licensed under %3.<br>"
               "Earthquake data by the %4 Earthquake Hazards Program, in the public "
               "domain.<br>"
               "Map outlines from %5, in the public domain.</p>"
               "<p>%6</p>")
        .arg(link("https://www.gnu.org/licenses/gpl-3.0.html", "GNU General Public License"),
             link("https://open-meteo.com/", "Open-Meteo"),
             link("https://creativecommons.org/licenses/by/4.0/", "CC BY 4.0"),
             link("https://earthquake.usgs.gov/", "U.S. Geological Survey"),
             link("https://www.naturalearthdata.com/", "Natural Earth"),
             link(PROJECT_URL, PROJECT_URL));
}

}  // namespace

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
    set_up_secondary_window(this, "about_box", "About Nimbrel");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    column->addWidget(
        make_label(QString("Nimbrel %1").arg(APP_VERSION), this, "H1.TLabel", "about_title"));
    auto* text = new QLabel(about_text(), this);
    text->setObjectName("about_text");
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    text->setMinimumWidth(chars_width(text, 52));
    set_style_name(text, "TLabel");
    connect(text, &QLabel::linkActivated, this, &AboutBox::link_activated);
    column->addWidget(text);

    auto* close = make_button("Close", this, "Accent.TButton", "btn_about_close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    // The text's plain form, links and all, for screen readers.
    text->setAccessibleName(QTextDocumentFragment::fromHtml(text->text()).toPlainText());
}

}  // namespace nimbrel
