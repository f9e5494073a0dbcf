#pragma once

#include <QObject>
#include <QPageLayout>

#include <optional>

class PrintJob;
class QTimer;

/// The paper a will is laid out on before it is printed: the default
/// printer's own, asked of the print server beside the windows, or, where
/// there is no printer to ask, the usual paper of the desktop's region. The
/// paper found last is told at once, and told again whenever the printer's
/// changes: while anyone listens, the print server is asked again every
/// followEvery.
class PaperSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    /// Finds the paper; found follows, now or later.
    virtual void find() = 0;
    /// The paper told last, where it is the printer's own; nothing where it
    /// was assumed or none was found yet.
    std::optional<QPageLayout> printersPaper() const { return m_printersPaper; }
    /// The printer's paper, as printing has just found it: told at once
    /// where it is not the paper told last.
    virtual void printerHas(const QPageLayout &page)
    {
        if (m_printersPaper && m_printersPaper->isEquivalentTo(page))
            return;
        m_printersPaper = page;
        emit found(page, {});
    }

signals:
    /// The paper, and when it is not the printer's own, a sentence that says
    /// which paper was assumed and why.
    void found(const QPageLayout &page, const QString &assumed);

protected:
    std::optional<QPageLayout> m_printersPaper; ///< told last, if the printer's own
};

class DefaultPaper final : public PaperSource {
    Q_OBJECT

public:
    /// How often the print server is asked again while a view listens: a
    /// change of the default printer or of its paper shows within it and
    /// the time the server takes to answer.
    static constexpr int followEvery = 1500;
    /// How long after a paper found before is told the print server is
    /// asked again: windows opening with it are painted by then.
    static constexpr int askAgainAfter = 250;

    explicit DefaultPaper(QObject *parent = nullptr);
    ~DefaultPaper() override;
    void find() override;
    void printerHas(const QPageLayout &page) override;

    /// A4 or US Letter, as the desktop's region uses, with margins most
    /// printers leave.
    static QPageLayout regionalPaper();

private:
    void tell(const QPageLayout &page, const QString &assumed);
    void ask();

    PrintJob *m_job = nullptr;
    QTimer *m_follow = nullptr;
    bool m_known = false; ///< a paper was found before: it is told at once
    QPageLayout m_page;
    QString m_assumed;
};
