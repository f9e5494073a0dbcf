#!/usr/bin/env bash
# A private CUPS print server for the tests, under a directory of its own, with
# one queue that writes each job, as the PDF the program sent, into a file.
# Nothing of the machine's own print set-up is touched: the server listens on
# a socket in the directory, and clients reach it through CUPS_SERVER.
#
#   print_server.sh start DIR [A4|Letter|Short|Narrow]   start it; the queue is the default
#                                           (Short: a printable area too low for a page;
#                                           Narrow: a paper 540 by 842 points printable on only 182 points across)
#   print_server.sh stop DIR                stop it
#   print_server.sh refuse DIR              restart it refusing every job
#
# Jobs land in DIR/out/job.pdf (each job overwrites the last).
set -euo pipefail

command=${1:?start or stop}
dir=$(realpath -m "${2:?directory}")
paper=${3:-A4}
export CUPS_SERVER=$dir/cups.sock

# Whether the server answers: lpstat -r ends well either way and says which.
answers() { [[ $(LC_ALL=C lpstat -r 2>/dev/null) == "scheduler is running" ]]; }
# Whether a process runs: one that has ended but that nobody has reaped yet
# (the server outlives the script that started it) counts as ended.
alive() {
    local state
    state=$(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

stop() {
    if [[ -f $dir/cupsd.pid ]]; then
        local pid
        pid=$(cat "$dir/cupsd.pid")
        # A frozen server ignores everything until it is let go on.
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 100); do
            alive "$pid" || break
            sleep 0.1
        done
        # One that will not end is ended: the next start must not find it
        # still holding the socket.
        if alive "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
            for _ in $(seq 100); do
                alive "$pid" || break
                sleep 0.1
            done
        fi
        rm -f "$dir/cupsd.pid"
    fi
}

start_server() {
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    # A busy machine may take seconds: the wait ends as soon as it answers.
    for _ in $(seq 600); do
        [[ -S $dir/cups.sock ]] && answers && break
        alive "$(cat "$dir/cupsd.pid")" || break
        sleep 0.05
    done
    if ! answers; then
        echo "print_server.sh: the print server did not start; see $dir/log" >&2
        cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2 || true
        stop
        exit 1
    fi
}

case $command in
stop)
    stop
    exit 0
    ;;
refuse)
    # The queue stays the default and says it accepts jobs, but the server
    # turns away every job when it is submitted: none fits its size limit.
    stop
    grep -q '^MaxRequestSize' "$dir/cupsd.conf" || echo 'MaxRequestSize 2k' >>"$dir/cupsd.conf"
    start_server
    exit 0
    ;;
start) ;;
*)
    echo "print_server.sh: unknown command $command" >&2
    exit 2
    ;;
esac

stop
# Every start is a fresh server: no queue option, held job, job document or
# printed job left by an earlier start, whose server may have been killed
# with a whole job in its spool, prints or changes anything now.
rm -rf "$dir"/{spool,cache,state,tmp,ppd} "$dir/printers.conf" "$dir/printers.conf.O" \
    "$dir/classes.conf" "$dir/subscriptions.conf" "$dir/out/job.pdf"
mkdir -p "$dir"/{spool,cache,state,tmp,log,out,ppd}
# Jobs are written by the backend as the print system's own user.
chmod 1777 "$dir/out" "$dir/tmp"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
# Each job's document stays in the spool, so a test can read every job.
PreserveJobFiles Yes
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
CONF
# A pass-through driver: the queue keeps the PDF as the program made it.
cat >"$dir/ppd/quillmere-test.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QMRTEST.PPD"
*Manufacturer: "Quillmere"
*Product: "(Quillmere Test PDF)"
*ModelName: "Quillmere Test PDF"
*ShortNickName: "Quillmere Test PDF"
*NickName: "Quillmere Test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize Short/Short: "<</PageSize[595 436]>>setpagedevice"
*PageSize Narrow/Narrow: "<</PageSize[540 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion Short/Short: "<</PageSize[595 436]>>setpagedevice"
*PageRegion Narrow/Narrow: "<</PageSize[540 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/US Letter: "18 18 594 774"
*ImageableArea Short/Short: "18 18 577 418"
*ImageableArea Narrow/Narrow: "179 18 361 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Short/Short: "595 436"
*PaperDimension Narrow/Narrow: "540 842"
PPD

start_server
# lpadmin warns that drivers are deprecated; the warning is all it says.
# A server that has only just started may drop the first connection on a slow,
# busy machine: each step is tried again a few times before it counts.
retry() {
    local try
    for try in $(seq 20); do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}
retry lpadmin -p quillmere-test -E -v "file://$dir/out/job.pdf" -P "$dir/ppd/quillmere-test.ppd" \
    -o "PageSize=$paper" 2> >(grep -v deprecated >&2)
retry lpadmin -d quillmere-test
