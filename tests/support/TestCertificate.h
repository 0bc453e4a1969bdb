#pragma once

#include <string>

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl command in a
// temporary folder that lives as long as the object. The certificate is its own CA file.
class TestCertificate
{
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::string& CertificatePath() const { return m_certificate; }
    const std::string& KeyPath() const { return m_key; }

private:
    std::string m_folder;
    std::string m_certificate;
    std::string m_key;
};
