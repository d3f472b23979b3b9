#pragma once

// The site-distribution graph options of a project's pooled charts: the
// distribution drawn for the group's sites. The "Select Graph Options" editor
// of the program commits its choice here (the reduced variate it also offers
// is the document's own setting).

class CDlgGroupSiteDist
{
public:
    // Index into the distributions the editor lists: with the logistic
    // reduced variate and median standardisation only "Generalised Logistic"
    // (0); otherwise "Gumbel" (0) and "Generalised Extreme Value" (1).
    static constexpr int kDefaultDistributionIndex = 1;

    // Options of GetOption.
    static constexpr int kOptionGeneralisedLogistic = 0;
    static constexpr int kOptionGumbel = 1;
    static constexpr int kOptionGev = 2;

    int GetDistributionIndex() const { return m_distributionIndex; }
    void SetDistributionIndex(int index) { m_distributionIndex = index; }

    // Set when the editor was ended with OK; never cleared.
    bool IsSelectionMade() const { return m_selectionMade != 0; }
    void SetSelectionMade() { m_selectionMade = 1; }

    // The distribution of the site curves: 0 when the reduced variate kind
    // is logistic (0) and the pooled standardisation option is 1 (median);
    // otherwise 2 when the distribution index is not 0, else 1.
    int GetOption(int reducedVariateKind, int pooledStandardisation) const;

private:
    int m_distributionIndex = kDefaultDistributionIndex;
    int m_selectionMade = 0;
};
