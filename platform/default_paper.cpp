#include "default_paper.h"

#include "print_job.h"

#include <QLocale>
#include <QMetaMethod>
#include <QPageSize>
#include <QTimer>

using namespace Qt::StringLiterals;

DefaultPaper::DefaultPaper(QObject *parent)
    : PaperSource(parent)
    , m_follow(new QTimer(this))
{
    m_follow->setInterval(followEvery);
    connect(m_follow, &QTimer::timeout, this, [this] {
        // Nobody shows the paper any more: the server is left alone.
        if (!isSignalConnected(QMetaMethod::fromSignal(&PaperSource::found))) {
            m_follow->stop();
            return;
        }
        ask();
    });
}

DefaultPaper::~DefaultPaper() = default;

QPageLayout DefaultPaper::regionalPaper()
{
    const bool letter = QLocale::system().measurementSystem() != QLocale::MetricSystem;
    // A quarter of an inch all round: what most printers leave unprinted.
    return {QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(18, 18, 18, 18), QPageLayout::Point};
}

void DefaultPaper::tell(const QPageLayout &page, const QString &assumed)
{
    const bool changed = !m_known || !page.isEquivalentTo(m_page) || assumed != m_assumed;
    m_known = true;
    m_page = page;
    m_assumed = assumed;
    if (changed)
        emit found(page, assumed);
}

void DefaultPaper::printerHas(const QPageLayout &page)
{
    m_printersPaper = page;
    tell(page, {});
}

void DefaultPaper::find()
{
    if (!m_follow->isActive())
        m_follow->start();
    if (!m_known) {
        ask();
        return;
    }
    // Told now: a view opening lays the will out before its first paint. The
    // print server is asked again once the windows opening have been painted,
    // so that its answer never holds them up.
    emit found(m_page, m_assumed);
    QTimer::singleShot(askAgainAfter, this, &DefaultPaper::ask);
}

void DefaultPaper::ask()
{
    // One question at a time: a view opened while it is asked hears its answer.
    if (m_job != nullptr)
        return;
    // The queue is opened as for printing, and left before anything is sent.
    m_job = new PrintJob(willMatter, this);
    connect(m_job, &PrintJob::paperKnown, this, [this](const QPageLayout &page) {
        m_job->abandon();
        m_job->deleteLater();
        m_job = nullptr;
        printerHas(page);
    });
    connect(m_job, &PrintJob::finished, this, [this](PrintJob::Outcome, const QString &why) {
        // The question is over: the next one asks the print server again,
        // so that the printer's own paper is found once it is back.
        m_job->deleteLater();
        m_job = nullptr;
        // The first sentence says what is wrong; the rest is for printing.
        const QString reason = why.section(u". "_s, 0, 0).remove(u'.');
        if (m_printersPaper) {
            // The printer's paper found before stays: a server that does not
            // answer for a moment changes nothing on the screen but a word.
            tell(m_page,
                 u"The printer could not be asked for its paper just now (%1); shown on the "
                 u"paper it had."_s.arg(reason));
            return;
        }
        const QPageLayout page = regionalPaper();
        tell(page,
             u"Shown on %1, the usual paper here, as the printer could not be asked "
             u"for its own: %2."_s.arg(page.pageSize().name(), reason));
    });
    m_job->start();
}
