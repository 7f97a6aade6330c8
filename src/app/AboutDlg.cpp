/*
 * Builds the modeless about box: three word-wrapped labels, a version line and an OK button
 * stacked in one vertical layout. The constructor lays them out, writes the version and ties OK to
 * close. Start then writes the link from the stored address and calls OnLanguage before show, so
 * the texts are set before the dialog first appears. OnLanguage can run again later to change
 * every language text. F1 goes to the help callback instead of the dialog.
 */
#include "app/AboutDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/LangText.h"
#include "platform/Version.h"
#include "platform/qt/QtText.h"
#include "skin/ControlId.h"

namespace raderu {

CAboutDlg::CAboutDlg(const QString& linkAddress, std::function<void()> openHelp)
    : linkAddress_(linkAddress),
      openHelp_(std::move(openHelp)),
      link_(new QLabel(this)),
      introduction_(new QLabel(this)),
      copyright_(new QLabel(this)),
      version_(new QLabel(this)),
      ok_(new QPushButton(this)) {
  // Destroyed by its own OK and close, by the detach message and by the shutdown.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  SetControlId(link_, 1124);
  SetControlId(introduction_, 1206);
  SetControlId(copyright_, 1205);
  SetControlId(ok_, 1);
  introduction_->setWordWrap(true);
  copyright_->setWordWrap(true);
  // The label opens the clicked address itself, so no link handler is needed here.
  link_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(introduction_);
  layout->addWidget(copyright_);
  layout->addWidget(version_);
  layout->addWidget(link_);
  layout->addWidget(ok_, 0, Qt::AlignRight);
  version_->setText(QStringLiteral("Raderu %1").arg(QString::fromUtf8(ProgramVersion())));
  version_->setAccessibleName(version_->text());
  connect(ok_, &QPushButton::clicked, this, &QDialog::close);
}

void CAboutDlg::Start() {
  // Escaped so that an address holding & or a quote cannot break the anchor markup; the accessible
  // name keeps the raw address.
  const QString address = linkAddress_.toHtmlEscaped();
  link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
  link_->setAccessibleName(linkAddress_);
  OnLanguage();
  show();
}

void CAboutDlg::OnLanguage() {
  setWindowTitle(ToQString(LangText("LANG_ABOUT_TITLE")));
  introduction_->setText(ToQString(LangText("GUANYU_JIESHAO")));
  copyright_->setText(ToQString(LangText("GUANYU_BANQUAN")));
  ok_->setText(ToQString(LangText("LANG_ABOUT_OK")));
  // The accessible names are copied from the texts after they are set, so they follow each
  // language change.
  introduction_->setAccessibleName(introduction_->text());
  copyright_->setAccessibleName(copyright_->text());
  ok_->setAccessibleName(ok_->text());
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
  // F1 is consumed even without a callback, so QDialog never sees it.
  if (event->key() == Qt::Key_F1) {
    if (openHelp_) openHelp_();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace raderu
