// Speed of the HTML import's page scan over saved code pages of 10 KB, 1 MB and 20 MB, and over a
// 20 MB page that is one single line.
#include "import/PageScan.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A page of table rows in both sites' styles, repeated up to about `size` bytes.
std::string codePage(std::size_t size)
{
    std::string page = "<HTML><BODY>\r\n<IMG SRC=\"logo.gif\"><BR>  Example&nbsp;Racer <BR>\r\n<TABLE>\r\n";
    for (int row = 1; page.size() < size; ++row) {
        const std::string n = std::to_string(row);
        page += "<TR><TD>" + n + "</TD><TD>Infinite Health &amp; Ammo " + n
            + "</TD><TD>80012345 03E7<BR>D0054321 0100</TD></TR>\r\n";
        page += "<tr><td>" + n + "J</td><td>Pok&eacute;mon " + n + "</td><td>8001 2345 FFFF</td></tr>\r\n";
        page += "<td>Max Money " + n + "</td>\r\n<td>80044444 FFFF</td>\r\n</tr>\r\n";
        page += "<TR><TD>Wild Card</TD><TD>800A1234 00?\?</TD></TR>\r\n<P>Some text between the tables.</P>\r\n";
    }
    return page + "</TABLE></BODY></HTML>\r\n";
}

void BM_ScanPage(benchmark::State& state)
{
    const std::string page = codePage(static_cast<std::size_t>(state.range(0)));
    const zam::ImportTarget target { "Example Racer", "Codes\\", "SLUS-00000" };
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::scanPage(page, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ScanPage)->Arg(10 << 10)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

// Every row of the page on one line: the whole page is one line pair, walked cell by cell.
void BM_ScanOneLinePage(benchmark::State& state)
{
    std::string page = codePage(20 << 20);
    for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at))
        page.replace(at, 2, "  ");
    page += "\r\n";
    const zam::ImportTarget target { "Example Racer", "", "SLUS-00000" };
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::scanPage(page, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ScanOneLinePage)->Unit(benchmark::kMillisecond);

void BM_PageTitle(benchmark::State& state)
{
    const std::string page = codePage(20 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(zam::pageTitle(page));
}
BENCHMARK(BM_PageTitle)->Unit(benchmark::kMillisecond);

} // namespace
