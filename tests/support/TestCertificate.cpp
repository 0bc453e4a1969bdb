/*
 * Runs the openssl command to write a key and a matching certificate into a temporary folder, and
 * deletes that folder when the object is destroyed. A failure to make the folder or to run openssl
 * throws from the constructor.
 */
#include "TestCertificate.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

TestCertificate::TestCertificate()
{
    QTemporaryDir folder;
    // The local QTemporaryDir would otherwise delete the folder when the constructor returns; the
    // destructor removes it by path instead.
    folder.setAutoRemove(false);
    if (!folder.isValid())
        throw std::runtime_error("cannot make a folder for the test certificate");
    m_folder = folder.path().toStdString();
    m_certificate = m_folder + "/cert.pem";
    m_key = m_folder + "/key.pem";
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   QString::fromStdString(m_key), QStringLiteral("-out"), QString::fromStdString(m_certificate)});
    // Waits up to 60 s; a program that does not start, a timeout, a crash and a nonzero exit code
    // each throw here.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make the test certificate: " +
                                 openssl.readAllStandardError().toStdString());
}

TestCertificate::~TestCertificate()
{
    QDir(QString::fromStdString(m_folder)).removeRecursively();
}
