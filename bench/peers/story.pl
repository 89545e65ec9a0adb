#!/usr/bin/perl
# story.txt -> story.ini, the way a user would write it in perl.
use strict;
use warnings;

open(my $in, '<:raw', 'story.txt') or die "story.txt: $!\n";
open(my $out, '>:raw', 'story.ini') or die "story.ini: $!\n";
my ($story, $n) = (0, 0);
while (my $line = <$in>) {
  $line =~ s/\r?\n\z//;
  if (!$story) {
    print $out "$line\r\n";
    $story = 1 if $line eq '[story]';
  } elsif ($line eq '' || substr($line, 0, 1) eq '[') {
    print $out "$line\r\n";
    $n = 0 if $line ne '';
  } else {
    print $out "$n = \"$line\"\r\n";
    $n++;
  }
}
close($out) or die "story.ini: $!\n";
