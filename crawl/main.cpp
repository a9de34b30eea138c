/*
 * Runs CRAWL1 by handing the command line and its program-table row to the shared runner.
 */
#include "crawl/crawl.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) { return playden::programMain(argc, argv, playden::kCrawlProgram); }
