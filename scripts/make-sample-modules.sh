#!/usr/bin/env bash
# Builds the Bible modules of the sample data folder from Debian's
# public-domain SWORD texts (sword-text-kjv, sword-text-sparv, read with
# diatheke), in the BibleQuote folder layout: "bibleqt.ini" and one HTML-like
# file per book. The two modules take the two encodings module folders come
# in: the King James Version in UTF-8 with LF line ends, the Reina-Valera 1909
# in the Windows code page 1252 with CR LF line ends.
#
# Usage: scripts/make-sample-modules.sh OUTPUT-FOLDER
# A module folder that already exists is left as it is.
set -euo pipefail

out="${1:?usage: $0 OUTPUT-FOLDER}"
mkdir -p "$out"

if ! command -v diatheke >/dev/null 2>&1; then
  echo "make-sample-modules: diatheke is missing (scripts/install-deps.sh --sample installs it)" >&2
  exit 1
fi

# The abbreviations of every book, in English, Spanish and Russian.
names="$(dirname "$0")/sample-book-names.txt"

# Reads diatheke's plain output ("Book C:V: text" lines) on standard input and
# writes the module into the folder given as first argument.
#   $1 folder  $2 title  $3 short name  $4 encoding line of bibleqt.ini  $5 charset name  $6 line end
#   $7 the columns of the abbreviation table the module lists, its own language first ("en es ru")
convert() {
  perl -e '
    use strict; use warnings;
    my ($dir, $title, $short, $encodingKey, $charset, $eol, $languages, $names) = @ARGV;
    $eol = $eol eq "crlf" ? "\r\n" : "\n";
    my %column = (en => 1, es => 2, ru => 3);
    my @languages = split " ", $languages;
    my %abbreviations;
    open(my $table, "<:raw", $names) or die "$names: $!";
    while (my $row = <$table>) {
      utf8::decode($row);
      $row =~ s/\s+$//;
      next if $row eq "" || $row =~ /^#/;
      my @cells = split /\t/, $row;
      $abbreviations{$cells[0]} = [map { [split " ", $_] } @cells];
    }
    close $table;
    # The languages of the module, its own first, without repeats; the
    # English name closes the list (and stays first when it is the first).
    sub shortNames {
      my ($number, $name) = @_;
      my $cells = $abbreviations{$number};
      unless ($cells) {
        (my $plain = $name) =~ s/^III /3/; $plain =~ s/^II /2/; $plain =~ s/^I /1/; $plain =~ s/\s+//g;
        return substr($plain, 0, 3) . " $plain";
      }
      my $english = $cells->[1][-1];
      my (%seen, @list);
      for my $word (map { @{$cells->[$column{$_}]} } @languages) {
        push @list, $word unless $seen{lc $word}++;
      }
      my $first = shift @list;
      return join(" ", $first, (grep { lc $_ ne lc $english } @list), $english);
    }
    my (@books, %chapters, $fh, $book, $chapter);
    sub header {
      my ($name) = @_;
      return join($eol, "<html>", "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=$charset\">",
        "<title>$name</title>", "</head>", "<body>", "<h2>$name</h2>") . $eol;
    }
    sub finish { print $fh "</body>$eol</html>$eol" if $fh; close $fh if $fh; }
    while (my $line = <STDIN>) {
      utf8::decode($line);
      $line =~ s/^\s+//;
      next unless $line =~ /^(.+?) (\d+):(\d+): ?(.*?)\s*$/;
      my ($name, $c, $v, $text) = ($1, $2, $3, $4);
      $text =~ s/\x{B6}\s*//g;              # paragraph marks
      $text =~ s/\s*<[HG]\d+>//g;           # Strong numbers left in the text
      # Codes of the source markup that the plain export leaves in ("by my
      # name \nd JEHOVAH"): a note (footnote, cross reference) goes with its
      # text, any other code alone, its closing form ("\nd*") and the blank
      # after its opening form with it.
      $text =~ s/\\(f|fe|ef|x|ex)\s.*?\\\1\*//g;
      $text =~ s/\\\+?[A-Za-z]+\d*\*//g;
      $text =~ s/\\\+?[A-Za-z]+\d*(?:\s|$)//g;
      $text =~ s/&/&#38;/g; $text =~ s/</&#60;/g; $text =~ s/>/&#62;/g;
      $text =~ s/\s+/ /g; $text =~ s/^ | $//g;
      if (!defined $book || $name ne $book) {
        finish();
        $book = $name; $chapter = 0;
        push @books, $name;
        my $file = sprintf("%s/book%02d.htm", $dir, scalar @books);
        open($fh, ">:raw", $file) or die "$file: $!";
        my $h = header($name); utf8::encode($h); print $fh $h;
      }
      if ($c != $chapter) {
        $chapter = $c; $chapters{$name} = $c;
        print $fh "<h4>$c</h4>$eol";
      }
      my $verse = "<p>$v $text$eol"; utf8::encode($verse); print $fh $verse;
    }
    finish();
    die "no verses read\n" unless @books;
    my @ini = ("BibleName = $title", "BibleShortName = $short", "Bible = Y", "OldTestament = Y",
               "NewTestament = Y", "Apocrypha = N", "ChapterSign = <h4>", "VerseSign = <p>",
               $encodingKey, "BookQty = " . scalar @books, "");
    for my $i (0 .. $#books) {
      my $name = $books[$i];
      push @ini, sprintf("PathName = book%02d.htm", $i + 1), "FullName = $name",
                 "ShortName = " . shortNames($i + 1, $name), "ChapterQty = $chapters{$name}", "";
    }
    open(my $ini, ">:raw", "$dir/bibleqt.ini") or die "$dir/bibleqt.ini: $!";
    my $text = join($eol, @ini); utf8::encode($text); print $ini $text;
    close $ini;
  ' "$@" "$names"
}

# $1 SWORD module  $2 locale of the book names  $3 folder name  $4 title  $5 short name  $6 utf8|cp1252
# $7 the languages of the book abbreviations, the module's own first
make_module() {
  local sword="$1" locale="$2" name="$3" title="$4" short="$5" encoding="$6" languages="$7"
  local target="$out/$name"
  [ -e "$target/bibleqt.ini" ] && return 0
  local work
  work="$(mktemp -d "$out/.$name.XXXXXX")"
  chmod 755 "$work"
  trap 'rm -rf "$work"' RETURN
  echo "make-sample-modules: $title"
  if [ "$encoding" = utf8 ]; then
    diatheke -b "$sword" -l "$locale" -f plain -k "Gen-Rev" |
      convert "$work" "$title" "$short" "DefaultEncoding = utf-8" "utf-8" lf "$languages"
  else
    diatheke -b "$sword" -l "$locale" -f plain -k "Gen-Rev" |
      convert "$work" "$title" "$short" "DesiredFontCharset = 0" "windows-1252" crlf "$languages"
    local f
    for f in "$work"/*; do
      iconv -f UTF-8 -t CP1252 "$f" > "$f.tmp" && mv "$f.tmp" "$f"
    done
  fi
  rm -rf "$target"
  mv "$work" "$target"
}

# The Windows code page 1252 of the Spanish module holds no Cyrillic letters:
# its books go without the Russian abbreviations.
make_module engKJV2006eb en KJV "King James Version" KJV utf8 "en es ru"
make_module spaRV1909eb es RV1909 "Reina-Valera 1909" RV1909 cp1252 "es en"
