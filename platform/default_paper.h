#pragma once

#include <QObject>
#include <QPageLayout>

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

signals:
    /// The paper, and when it is not the printer's own, a sentence that says
    /// which paper was assumed and why.
    void found(const QPageLayout &page, const QString &assumed);
};

class DefaultPaper final : public PaperSource {
    Q_OBJECT

public:
    /// How often the print server is asked again while a view listens: a
    /// change of the default printer or of its paper shows within it and
    /// the time the server takes to answer.
    static constexpr int followEvery = 1500;

    explicit DefaultPaper(QObject *parent = nullptr);
    ~DefaultPaper() override;
    void find() override;

    /// A4 or US Letter, as the desktop's region uses, with margins most
    /// printers leave.
    static QPageLayout regionalPaper();

private:
    void tell(const QPageLayout &page, const QString &assumed);
    void ask();

    PrintJob *m_job = nullptr;
    QTimer *m_follow = nullptr;
    bool m_known = false; ///< a paper was found before: it is told at once
    bool m_printersOwn = false; ///< the paper told last was the printer's own
    QPageLayout m_page;
    QString m_assumed;
};
