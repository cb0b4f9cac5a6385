#include "mail/HighlightMail.h"

#include <gtest/gtest.h>

#include "mail/MailTestTime.h"
#include "mail/WebHookCompose.h"

namespace mail {
namespace {

MailSettings CompleteSettings() {
    MailSettings settings;
    settings.smtpServer = u"smtp.example.org";
    settings.mailFrom = u"monitor@example.org";
    return settings;
}

HighlightMailEvent Event() {
    HighlightMailEvent event;
    event.logName = u"/var/log/app.log";
    event.line = u"12:00 ERROR disk full";
    event.previousLines = u"12:00 first\r\n12:00 second\r\n";
    event.phrase = u"ERROR";
    event.emails = u"ops@example.org, dev@example.org";
    return event;
}

TEST(HighlightMail, DefaultTemplateGivesTheWholeMessage) {
    const std::u16string message =
        ComposeHighlightMessage(CompleteSettings(), Event(), mail_test::SampleTime(3600));
    EXPECT_EQ(message,
              u"From: monitor@example.org\r\n"
              u"To: ops@example.org, dev@example.org\r\n"
              u"Subject: Highlight Phrase Occurs Notification\r\n"
              u"Date: Tue, 02 Mar 2010 15:32:21 +0100\r\n"
              u"\r\n"
              u"Hi,\r\n\r\nHighlight phrase \"ERROR\" occurred in file /var/log/app.log at Tue Mar "
              u"02 15:32:21 2010.\r\n\r\nPrevious lines:\r\n12:00 first\r\n12:00 second\r\n\r\n\r\n"
              u"The occurrence line is:\r\n12:00 ERROR disk full\r\n\r\n\r\n---\r\nThe email was "
              u"sent by Ostra Tarvik\r\n");
}

TEST(HighlightMail, TextFromTheLogIsNeverExpanded) {
    MailSettings settings = CompleteSettings();
    settings.highlightSubject = u"%f";
    settings.highlightBody = u"%h|%n|%p|%t";
    HighlightMailEvent event = Event();
    event.logName = u"/logs/%h/%p.log";
    event.phrase = u"%f %t";
    event.line = u"ALERT %p%p%p%n";
    event.previousLines = u"before %n\r\n";
    const std::u16string message =
        ComposeHighlightMessage(settings, event, mail_test::SampleTime());
    EXPECT_NE(message.find(u"Subject: /logs/%h/%p.log\r\n"), std::u16string::npos);
    EXPECT_TRUE(
        message.ends_with(u"\r\n\r\n%f %t|ALERT %p%p%p%n|before %n\r\n|Tue Mar 02 15:32:21 2010"));
}

// The web hook's templates take the same tags in one pass: a value goes into
// the body JSON-escaped and into the URL percent-encoded, and nothing it
// brings in is expanded, so a hostile line can neither end its JSON string
// nor reach another part of the URL.
TEST(HighlightMail, WebHookValuesAreEscapedWhereTheyGoAndNeverExpanded) {
    HighlightMailEvent event = Event();
    event.logName = u"/logs/a b&c=%h.log";
    const std::u16string line = std::u16string(u"say \"hi\" \\ %p\t\x01\x7f\u2028 \u00e4") +
                                char16_t(0xD800) + u"!" + char16_t(0xDC00);
    event.line = line;
    event.previousLines = std::nullopt;
    const auto post = ComposeHighlightWebHook(
        u"https://u:secret@chat.example:8443/h/%h?file=%f",
        u"{\"f\":\"%f\",\"n\":\"%n\",\"p\":\"%p\",\"t\":\"%t\"}", event, mail_test::SampleTime());
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->url,
              "https://u:secret@chat.example:8443/h/ERROR?file=%2Flogs%2Fa%20b%26c%3D%25h.log");
    EXPECT_EQ(post->body,
              "{\"f\":\"/logs/a b&c=%h.log\",\"n\":\"say \\\"hi\\\" \\\\ %p\\u0009\\u0001\\u007F"
              "\\u2028 \xC3\xA4\xEF\xBF\xBD!\xEF\xBF\xBD\",\"p\":\"N/A\",\"t\":\"Tue Mar 02 "
              "15:32:21 2010\"}");
    EXPECT_EQ(post->host, "chat.example:8443") << "the password is never shown";

    // Without a body the default names the file, this host, the time, the
    // phrase, the line and the lines before it; without a URL there is no post.
    const auto plain =
        ComposeHighlightWebHook(u"http://127.0.0.1:1/", u"", Event(), mail_test::SampleTime());
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->body.starts_with("{\"file\":\"/var/log/app.log\",\"host\":\""))
        << plain->body;
    EXPECT_TRUE(plain->body.ends_with(
        "\"time\":\"Tue Mar 02 15:32:21 2010\",\"phrase\":\"ERROR\",\"line\":\"12:00 ERROR disk "
        "full\",\"previous\":\"12:00 first\\u000D\\u000A12:00 second\\u000D\\u000A\"}"))
        << plain->body;
    EXPECT_FALSE(ComposeHighlightWebHook(u"", u"{}", Event(), mail_test::SampleTime()));
}

TEST(HighlightMail, PreviousLinesNoneGiveNaButEmptyStaysEmpty) {
    MailSettings settings = CompleteSettings();
    settings.highlightBody = u"[%p]";
    HighlightMailEvent event = Event();
    event.previousLines = std::nullopt;
    EXPECT_TRUE(ComposeHighlightMessage(settings, event, mail_test::SampleTime())
                    .ends_with(u"\r\n\r\n[N/A]"));
    event.previousLines = u"";
    EXPECT_TRUE(
        ComposeHighlightMessage(settings, event, mail_test::SampleTime()).ends_with(u"\r\n\r\n[]"));
}

TEST(HighlightMail, InsufficientSettingsGiveNoJob) {
    const auto now = mail_test::SampleTime();
    MailSettings settings = CompleteSettings();
    settings.highlightSubject.clear();
    EXPECT_TRUE(ComposeHighlightMail(settings, Event(), now).has_value()) << "a body suffices";
    settings.highlightBody.clear();
    EXPECT_FALSE(ComposeHighlightMail(settings, Event(), now).has_value());

    settings = CompleteSettings();
    settings.requiresAuth = true;
    EXPECT_FALSE(ComposeHighlightMail(settings, Event(), now).has_value());
    settings.accountName = u"monitor";
    EXPECT_TRUE(ComposeHighlightMail(settings, Event(), now).has_value());

    settings = CompleteSettings();
    settings.mailFrom.clear();
    EXPECT_FALSE(ComposeHighlightMail(settings, Event(), now).has_value());
    settings = CompleteSettings();
    settings.smtpServer.clear();
    EXPECT_FALSE(ComposeHighlightMail(settings, Event(), now).has_value());
}

TEST(HighlightMail, JobGoesToTheFilterListAsTyped) {
    const std::optional<MailJob> job =
        ComposeHighlightMail(CompleteSettings(), Event(), mail_test::SampleTime());
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->recipients, "ops@example.org, dev@example.org");
    EXPECT_EQ(job->server, "smtp.example.org");
    EXPECT_EQ(job->port, 25u);
    EXPECT_TRUE(job->message.starts_with("From: monitor@example.org\r\n"));
}

}  // namespace
}  // namespace mail
