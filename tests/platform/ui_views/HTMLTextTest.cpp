/*
 * These tests check that HTMLText::plainText turns HTML into readable plain text. Tags are
 * dropped, while line breaks and paragraph gaps are kept, entities are decoded and white space is
 * collapsed. Script, style and title bodies are hidden, controls are dropped and invalid UTF-8
 * becomes the replacement mark. Each case table runs in a loop that streams the input as the
 * failure message, so a failing row names itself.
 */
#include "platform/ui/HTMLText.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

// Block ends such as p and div leave a blank line between blocks, while br leaves a single
// newline. Unknown entities and a bare '&' stay as written. &#0; and a surrogate number become
// U+FFFD, but a number too large to be a code point stays literal.
TEST(HTMLTextTest, APageReadsAsItsTextWithLineBreaksAndEntitiesDecoded) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<b>Xin</b> <i>chào</i>", "Xin chào"},
      {"dòng 1<br>dòng 2<br/>dòng 3<BR />dòng 4", "dòng 1\ndòng 2\ndòng 3\ndòng 4"},
      {"a<br><br>b", "a\n\nb"},
      {"<p>Đoạn một</p><p>Đoạn hai</p>", "Đoạn một\n\nĐoạn hai"},
      {"<div>một</div><div>hai</div>", "một\n\nhai"},
      {"  nhiều \n\t  khoảng   trắng  ", "nhiều khoảng trắng"},
      {"Ch&agrave;o &Aacute; &amp; &lt;b&gt; &quot;x&quot; &#39;y&#39;", "Chào Á & <b> \"x\" 'y'"},
      {"b&#7841;n &#x1EA1; &#X1ea1;", "bạn ạ ạ"},
      {"giữ &unknown; và & một mình", "giữ &unknown; và & một mình"},
      {"số &#0; &#xD800; &#99999999999;", "số \uFFFD \uFFFD &#99999999999;"},
      {"<script>alert('x')</script>hiện<style>p{color:red}</style>", "hiện"},
      {"<html><head><title>Tiêu đề</title></head><body>Nội dung</body></html>", "Nội dung"},
      {"<SCRIPT>var a = '</p>';</Script>sau", "sau"},
      {"trước<!-- <p>ẩn</p> -->sau", "trướcsau"},
      {"<a href=\"x\">liên kết</a>", "liên kết"},
      {"chưa đóng <b", "chưa đóng"},
      {"<script>không bao giờ đóng", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HTMLText::plainText(c.html), c.text) << c.html;
  }
}

// Cases are std::string rather than const char* so the row holding a NUL byte keeps all 7 of its
// bytes through the explicit length.
TEST(HTMLTextTest, OutsidePagesReadAsValidTextWithoutControlsOrLostWords) {
  // The replacement mark as UTF-8 bytes, so the expected strings can be built by concatenation.
  const std::string mark = "\xEF\xBF\xBD";
  const struct {
    std::string html;
    std::string text;
  } cases[] = {
      // A '<' that starts no tag is text.
      {"age < 18 means a parent signs.", "age < 18 means a parent signs."},
      {"a <b>bold</b> < c > d", "a bold < c > d"},
      {"1 <2 and 3<= 4", "1 <2 and 3<= 4"},
      {"x < ", "x <"},
      {"<p>tuổi <18</p>", "tuổi <18"},
      {"a<!doctype html>b</ p>c", "abc"},
      // A script, style or title ends only at its own closing tag, in any case.
      {"<script>a</scripts>b</script>c", "c"},
      {"<style>p{}</styles></style >d", "d"},
      {"<script>x</SCRIPT\n>e", "e"},
      {"<title>t</titles></title/>f", "f"},
      // Controls are not shown; white space ones read as space.
      {std::string("N\0U\x01L\x7F", 7) + "L", "NULL"},
      {"a\x1b[31mb", "a[31mb"},
      {"a&#1;b&#x7f;c&#x85;d\xC2\x9F"
       "e",
       "abcde"},
      {"a\tb\vc\fd\re", "a b c d e"},
      {"a&#10;b", "a b"},
      // Bytes that are not UTF-8 read as the replacement mark, never as broken text.
      {std::string(3, '\x80'), mark + mark + mark},
      {"ch\xE0o <b>\xC3</b>", "ch" + mark + "o " + mark},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HTMLText::plainText(c.html), c.text) << c.html;
  }
}

// Neither input may be handled by recursion or by rescanning per tag.
TEST(HTMLTextTest, AHugeDeeplyNestedPageIsReadInOnePass) {
  std::string html;
  for (int i = 0; i < 100000; ++i) {
    html += "<div><script>";
  }
  html += "x";
  // The first unclosed script hides everything after it, including the other 99999 tags and the
  // "x", so nothing is left.
  EXPECT_EQ(HTMLText::plainText(html), "");
  std::string page;
  for (int i = 0; i < 100000; ++i) {
    page += "<p>&amp;</p>";
  }
  // Each "<p>&amp;</p>" yields one '&' and paragraphs are joined by "\n\n": 100000 ampersands plus
  // 99999 two-byte gaps gives 299998, which is 100000 * 3 - 2.
  EXPECT_EQ(HTMLText::plainText(page).size(), 100000u * 3 - 2);
}

}  // namespace
}  // namespace platform::ui
