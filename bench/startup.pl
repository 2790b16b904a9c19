#!/usr/bin/env perl
# The measuring half of bench/startup (see there): launches the programs on the
# benchmark's display, stamps their windows' MapNotify and the key presses, reads
# VmRSS, and prints the figures. Arguments: <runs> <name=executable>...
use strict;
use warnings;
use IO::Handle;
use IO::Select;
use POSIX qw(_exit);
use Time::HiRes qw(clock_gettime CLOCK_MONOTONIC);

my ($runs, @programs) = @ARGV;
my @names = map { (split /=/, $_, 2)[0] } @programs;
my %path = map { split /=/, $_, 2 } @programs;
my $verbose = ($ENV{VERBOSE} // 0) eq '1';
sub now { clock_gettime(CLOCK_MONOTONIC) }

# The stampers: one process per X client, so a line is stamped the moment it
# arrives. xev reports the top-level windows' map events; `xinput test-xi2
# --root` reports every key press as the server takes it (a raw XInput 2
# event, whichever window has the focus).
pipe(my $from_stamper, my $to_parent) or die "pipe: $!";
sub stamper {
    my ($keep, @command) = @_;
    my $pid = fork() // die "fork: $!";
    return $pid if $pid;
    close $from_stamper;
    $to_parent->autoflush(1);
    # Ahead of the programs measured, which start drawing the moment their
    # window is mapped (raising the priority needs root; without it, it stays).
    setpriority(0, 0, -10);
    my $client = open(my $lines, '-|', 'stdbuf', '-oL', @command) or die "$command[0]: $!";
    $SIG{TERM} = sub { kill 'TERM', $client; _exit(0) };
    while (my $line = <$lines>) {
        # One short write per line: lines of the two stampers never interleave.
        syswrite($to_parent, sprintf("%.6f %s", now(), $line)) if $line =~ $keep;
    }
    _exit(0);
}
my @stampers = (
    stamper(qr/\S/, 'xev', '-root', '-event', 'substructure'),
    stamper(qr/^EVENT type 13 \(RawKeyPress\)/, 'xinput', 'test-xi2', '--root'),
);
close $to_parent;
my $select = IO::Select->new($from_stamper);
my $pending = '';

# What the X server told: window sizes, and every MapNotify in order.
my %size;
my @maps;
my ($event, $event_time) = ('', 0);
my @presses;
sub take_line {
    my ($stamp, $text) = split / /, $_[0], 2;
    if ($text =~ /^EVENT type 13 \(RawKeyPress\)/) {
        push @presses, $stamp;
    } elsif ($text =~ /^(\w+) event,/) {
        ($event, $event_time) = ($1, $stamp);
    } elsif ($event eq 'CreateNotify' && $text =~ /window (0x\w+), \(-?\d+,-?\d+\), width (\d+), height (\d+)/) {
        $size{$1} = "${2}x$3";
    } elsif ($event eq 'ConfigureNotify' && $text =~ /window (0x\w+), \(-?\d+,-?\d+\), width (\d+), height (\d+)/) {
        $size{$1} = "${2}x$3";
    } elsif ($event eq 'MapNotify' && $text =~ /window (0x\w+), override (\w+)/) {
        push @maps, { time => $event_time, window => $1 } if $2 eq 'NO';
    }
}

# Reads stamped lines until `deadline` (monotonic seconds).
sub pump_until {
    my ($deadline) = @_;
    while ((my $left = $deadline - now()) > 0) {
        next unless $select->can_read($left);
        my $got = sysread($from_stamper, $pending, 65536, length $pending);
        die "a stamper ended\n" unless $got;
        while ($pending =~ s/^([^\n]*)\n//) { take_line($1) }
    }
}

# Waits up to `timeout` s for the first entry of `list` that `accept` takes.
sub wait_for {
    my ($list, $accept, $timeout) = @_;
    my $deadline = now() + $timeout;
    while (1) {
        for my $entry (@$list) {
            return $entry if $accept->($entry);
        }
        return undef if now() >= $deadline;
        pump_until(now() + 0.002 < $deadline ? now() + 0.002 : $deadline);
    }
}

# The first top-level MapNotify stamped at or after `since`.
sub wait_map {
    my ($since, $timeout) = @_;
    return wait_for(\@maps, sub { $_[0]{time} >= $since }, $timeout);
}

sub rss_kib {
    my ($pid) = @_;
    open(my $status, '<', "/proc/$pid/status") or return undef;
    while (my $line = <$status>) {
        return $1 if $line =~ /^VmRSS:\s+(\d+) kB/;
    }
    return undef;
}

sub launch {
    my ($exe) = @_;
    my $started = now();
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) {
        close $from_stamper;
        open(STDOUT, '>', '/dev/null');
        open(STDERR, '>', '/dev/null');
        exec($exe) or _exit(127);
    }
    return ($pid, $started);
}

# Presses Space through XTEST and returns the moment the server took the press.
sub press_space {
    my $before = now();
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) {
        close $from_stamper;
        exec('xdotool', 'key', '--delay', '0', 'space') or _exit(127);
    }
    waitpid($pid, 0);
    return wait_for(\@presses, sub { $_[0] >= $before }, 2);
}

sub finish {
    my ($pid) = @_;
    kill 'TERM', $pid;
    waitpid($pid, 0);
    pump_until(now() + 0.2);    # the server tears its windows down
    @maps = ();
    @presses = ();
}

my %results;    # name -> list of [start_ms, key_ms, rss_start_kib, rss_second_kib]
sub one_launch {
    my ($name, $record) = @_;
    my ($pid, $started) = launch($path{$name});
    my $first = wait_map($started, 10) or die "$name: no window within 10 s\n";
    pump_until(now() + 0.3);
    my $rss_start = rss_kib($pid);
    my $pressed = press_space() // die "$name: the key press was not seen\n";
    my $second = wait_map($pressed, 2) or die "$name: no window within 2 s of the key press\n";
    pump_until(now() + 0.3);
    my $rss_second = rss_kib($pid);
    finish($pid);
    my @row = (1000 * ($first->{time} - $started), 1000 * ($second->{time} - $pressed), $rss_start, $rss_second);
    if ($record) {
        push @{ $results{$name} }, \@row;
        printf "  %-12s start->window %7.1f ms  key->window %6.1f ms  RSS %6.1f / %6.1f MiB  (%s, then %s)\n",
            $name, $row[0], $row[1], $row[2] / 1024, $row[3] / 1024,
            $size{ $first->{window} } // '?', $size{ $second->{window} } // '?'
            if $verbose;
    }
}

pump_until(now() + 0.3);    # xev is listening
one_launch($_, 0) for my @warm_up = @names;
# Each round starts with another program.
for my $round (0 .. $runs - 1) {
    my $first = $round % @names;
    my @order = (@names[ $first .. $#names ], @names[ 0 .. $first - 1 ]);
    one_launch($_, 1) for @order;
}
kill 'TERM', @stampers;

sub median {
    my @sorted = sort { $a <=> $b } @_;
    my $n = @sorted;
    return $n % 2 ? $sorted[ $n / 2 ] : ($sorted[ $n / 2 - 1 ] + $sorted[ $n / 2 ]) / 2;
}
my %median;
for my $name (@names) {
    for my $column (0 .. 3) {
        $median{$name}[$column] = median(map { $_->[$column] } @{ $results{$name} });
    }
}
my ($app_m, $floor_m) = ($median{brolvent}, $median{floor});
print "\nmedians over $runs launches each\n";
printf "%-16s %16s %16s %16s %18s\n", '', 'start->window', 'key->window', 'RSS at start', 'RSS after key';
for my $name (@names) {
    my $m = $median{$name};
    printf "%-16s %13.1f ms %13.1f ms %12.1f MiB %14.1f MiB\n", $name, $m->[0], $m->[1], $m->[2] / 1024, $m->[3] / 1024;
}
for my $name (grep { $_ ne 'floor' } @names) {
    my $m = $median{$name};
    printf "%-16s %15.2fx %15.2fx %+12.1f MiB %+14.1f MiB\n", "$name/floor",
        $m->[0] / $floor_m->[0], $m->[1] / $floor_m->[1], ($m->[2] - $floor_m->[2]) / 1024, ($m->[3] - $floor_m->[3]) / 1024;
}

my @targets = (
    [ sprintf('splash on screen within 1.10x the floor (%.2fx)', $app_m->[0] / $floor_m->[0]), $app_m->[0] <= 1.10 * $floor_m->[0] ],
    [ sprintf('calculator on screen within 50 ms of the key (%.1f ms)', $app_m->[1]), $app_m->[1] <= 50 ],
    [ sprintf('RSS at start within 8 MiB of the floor (%+.1f MiB)', ($app_m->[2] - $floor_m->[2]) / 1024), $app_m->[2] - $floor_m->[2] <= 8 * 1024 ],
);
print "\n";
printf "%-4s %s\n", $_->[1] ? 'met' : 'MISS', $_->[0] for @targets;
printf "     (to a window with one line of text: %.2fx, %+.1f MiB)\n",
    $app_m->[0] / $median{text}[0], ($app_m->[2] - $median{text}[2]) / 1024;
