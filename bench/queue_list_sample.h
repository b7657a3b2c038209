// The mix of lines both queue.lst benchmarks read, repeated up to the size
// they ask for: headers, node and queue lines, comments, indented, ignored,
// tab-indented, over-long and too-long lines, with CR LF line ends.
#pragma once

inline constexpr char QUEUE_LIST_SAMPLE[] =
    "[ZY_Clash Queues]\r\nnode=serverA\r\nZYreport=serverB # moved\r\n"
    "; a comment\r\n\r\n[ZY_Draw Queues]\r\n   ZYplot=serverC\r\nZYhline=\r\n"
    "ZYdraw_label = ignored\r\n[ZY_Nothing Queues]\r\nnode=serverD\r\n"
    "[ZY_Projec Queues]\r\nNODE=serverE\r\nZYarchival=;local\r\n"
    "# ....................................................................."
    "..................................................................long\r\n"
    "\tZYreport=tabbed\r\nZYreport=a-node-name-that-is-too-long\r\n";
