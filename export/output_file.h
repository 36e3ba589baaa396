#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>

// Whether two paths name the same file (also through a link).
bool isSameFile(const QString &first, const QString &second);

// An output that takes its place only once complete: it is written into a
// temporary file beside the target and renamed over it by commit(). Until
// then the target stays as it was, and a failed or abandoned output leaves
// nothing behind.
class PendingOutput {
public:
    explicit PendingOutput(const QString &target);

    // Creates the temporary file. False, with the reason, when the target's
    // folder takes no new file.
    bool create(QString *error);
    // The temporary file's path, for writers that open it by name.
    QString temporaryPath() const { return m_file.fileName(); }

    bool write(QByteArrayView bytes, QString *error);
    // Renames the complete file over the target.
    bool commit(QString *error);

private:
    QString m_target;
    QTemporaryFile m_file;
};
